<?php

/**
 * @file
 * The module's menu tree against its floor, core's own menu block.
 *
 * Run with drush php:script on a site where a module that zopdrupal wrote is
 * enabled; its machine name is the first argument. For menus of 100 and
 * 1,000 links, three levels deep (made here once), it times what the module
 * does on a page that no cache holds: the tree built and attached, and its
 * drupalSettings encoded as Drupal writes them into the page; and beside it
 * core's menu block for the same menu with every level expanded, built and
 * rendered to HTML. Each is run alternately, and the best run of each is
 * reported with their ratio.
 */

use Drupal\Component\Serialization\Json;
use Drupal\menu_link_content\Entity\MenuLinkContent;
use Drupal\node\Entity\Node;
use Drupal\system\Entity\Menu;

$module = $extra[0] ?? '';
$attach = '_' . $module . '_attach_site_menu';
if (!function_exists($attach)) {
  throw new \RuntimeException("No module that zopdrupal wrote is enabled under the name '$module'.");
}

/**
 * Makes the menu bench-LINKS once: a tenth of the links at the top level.
 *
 * The rest is spread evenly below them over two more levels. Links go to a
 * page (with a query of their own), to another site, or nowhere.
 */
function zop_bench_menu(int $links): string {
  $name = 'bench-' . $links;
  if (Menu::load($name)) {
    return $name;
  }
  Menu::create(['id' => $name, 'label' => "Benchmark, $links links"])->save();
  $page = Node::create(['type' => 'page', 'title' => 'Benchmark page']);
  $page->save();
  $top = intdiv($links, 10);
  $second = intdiv($links - $top, 10);
  $parents = [NULL];
  $made = 0;
  foreach ([$top, $second, $links - $top - $second] as $count) {
    $level = [];
    for ($i = 0; $i < $count; $i++, $made++) {
      $uri = match ($made % 10) {
        0 => 'route:<nolink>',
        1 => "https://example.com/$made",
        default => 'internal:/node/' . $page->id() . "?link=$made",
      };
      $link = MenuLinkContent::create([
        'title' => "Link $made & more",
        'link' => ['uri' => $uri],
        'menu_name' => $name,
        'parent' => $parents[$i % count($parents)],
        'weight' => $i,
      ]);
      $link->save();
      $level[] = $link->getPluginId();
    }
    $parents = $level;
  }
  return $name;
}

/**
 * Seconds that $run takes, the best of $times runs of each of $runs.
 */
function zop_bench_best(array $runs, int $times): array {
  $best = array_fill_keys(array_keys($runs), INF);
  for ($i = 0; $i < $times; $i++) {
    foreach ($runs as $name => $run) {
      drupal_static_reset();
      \Drupal::entityTypeManager()->getAccessControlHandler('node')->resetCache();
      $start = hrtime(TRUE);
      $run();
      $best[$name] = min($best[$name], (hrtime(TRUE) - $start) / 1e9);
    }
  }
  return $best;
}

$renderer = \Drupal::service('renderer');
$blocks = \Drupal::service('plugin.manager.block');
printf("%-6s %-26s %-30s %s\n", 'Links', 'Tree in drupalSettings', "Core's menu block (floor)", 'Ratio');
foreach ([100 => 40, 1000 => 10] as $links => $times) {
  $menu = zop_bench_menu($links);
  $best = zop_bench_best([
    'tree' => function () use ($attach, $menu) {
      $element = [];
      $attach($element, $menu);
      Json::encode($element['#attached']['drupalSettings']);
    },
    'block' => function () use ($blocks, $renderer, $menu) {
      $block = $blocks->createInstance('system_menu_block:' . $menu, [
        'level' => 1,
        'depth' => 0,
        'expand_all_items' => TRUE,
      ]);
      $build = $block->build();
      $renderer->renderPlain($build);
    },
  ], $times);
  printf("%-6d %-26s %-30s %.2f\n", $links, sprintf('%.2f ms', $best['tree'] * 1e3),
    sprintf('%.2f ms', $best['block'] * 1e3), $best['tree'] / $best['block']);
}
