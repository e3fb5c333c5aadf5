<?php

/**
 * @file
 * Builds the test site's content: a page with an alias, and the main menu of
 * site-menu.json below core's own "Home" link. Run with drush php:script.
 */

use Drupal\menu_link_content\Entity\MenuLinkContent;
use Drupal\node\Entity\Node;

$page = Node::create(['type' => 'page', 'title' => 'About us', 'path' => ['alias' => '/about-us']]);
$page->save();

/**
 * Creates the links of one level below $parent, in the file's order.
 */
function zop_test_make_links(array $links, ?string $parent): void {
  foreach ($links as $weight => $link) {
    if (!empty($link['existing'])) {
      continue;
    }
    $options = [];
    foreach (['query', 'fragment'] as $key) {
      if (isset($link[$key])) {
        $options[$key] = $link[$key];
      }
    }
    if (isset($link['target'])) {
      $options['attributes']['target'] = $link['target'];
    }
    $entity = MenuLinkContent::create([
      'title' => $link['title'],
      'link' => ['uri' => $link['link'], 'options' => $options],
      'description' => $link['description'] ?? '',
      'menu_name' => 'main',
      'parent' => $parent,
      'weight' => $weight,
      'expanded' => $link['expanded'] ?? FALSE,
      'enabled' => empty($link['hidden']),
    ]);
    $entity->save();
    zop_test_make_links($link['children'] ?? [], $entity->getPluginId());
  }
}

$menu = json_decode(file_get_contents(__DIR__ . '/site-menu.json'), TRUE);
zop_test_make_links($menu['links'], NULL);
