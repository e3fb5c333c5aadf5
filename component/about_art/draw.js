#!/usr/bin/env node
// Draws the About dialog's background picture and its link cursor:
//   node component/about_art/draw.js OUT_DIR
// writes OUT_DIR/about.bmp (286 x 317, 24-bit) and OUT_DIR/hand.cur (32 x 32,
// monochrome). The art lives here as code so the tree holds no binary files;
// the same bytes come out on every run.
"use strict";

const fs = require("fs");
const path = require("path");

// The picture fills the dialog's client area. Its controls draw dark text
// straight onto it, so everything below the header band stays plain and light.
const PICTURE_WIDTH = 286;
const PICTURE_HEIGHT = 317;
const HEADER_HEIGHT = 79;
const BUTTON_ROW_TOP = 281;

const WHITE = [255, 255, 255];
const SLATE = [43, 58, 82];
const ACCENT = [232, 131, 58];
const ACCENT_LIGHT = [250, 216, 190];
const BAR_TEXT = [201, 211, 225];
const PANEL_TEXT = [138, 150, 168];
const PANEL_BORDER = [167, 179, 196];
const HEADER_TOP = [230, 238, 247];
const HEADER_BOTTOM = [246, 249, 252];
const BODY_BOTTOM = [244, 247, 250];
const RULE = [214, 221, 231];
const FRAME = [183, 195, 211];

// Pixel letters for the word mark: 7 rows down to the baseline, 2 below it.
const LETTERS = {
  z: [".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"],
  o: [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
  p: [".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."],
  D: ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
  r: ["....", "....", "#.##", "##..", "#...", "#...", "#..."],
  u: [".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"],
  a: [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
  l: ["#.", "#.", "#.", "#.", "#.", "#.", ".#"],
};

// "#" black outline, "o" white fill, "." transparent. The hot spot is the
// pixel just inside the tip of the index finger.
const HAND = [
  "............##..................",
  "...........#oo#.................",
  "...........#oo#.................",
  "...........#oo#.................",
  "...........#oo#.................",
  "...........#oo#.................",
  "...........#oo###...............",
  "...........#oo#oo###............",
  "...........#oo#oo#oo###.........",
  "...........#oo#oo#oo#oo#........",
  "...........#oo#oo#oo#oo#........",
  "....###....#oo#oo#oo#oo#........",
  "...#ooo#...#ooooooooooo#........",
  "...#oooo#..#ooooooooooo#........",
  "....#oooo#.#ooooooooooo#........",
  ".....#oooo##ooooooooooo#........",
  ".....#ooooooooooooooooo#........",
  "......#oooooooooooooooo#........",
  ".......#ooooooooooooooo#........",
  "........#oooooooooooooo#........",
  ".........#ooooooooooooo#........",
  ".........#oooooooooooo#.........",
  ".........#oooooooooooo#.........",
  ".........##############.........",
  "................................",
  "................................",
  "................................",
  "................................",
  "................................",
  "................................",
  "................................",
  "................................",
];
const HAND_HOT_SPOT = { x: 12, y: 1 };

function createCanvas(width, height) {
  return { width, height, pixels: new Uint8Array(width * height * 3) };
}

function mix(from, to, amount) {
  return from.map((value, i) => Math.round(value + (to[i] - value) * amount));
}

// Paints a rectangle, clipped to the canvas; an opacity below 1 blends it
// over what is already there (used for shadows).
function fillRect(canvas, x, y, width, height, color, opacity = 1) {
  for (let row = Math.max(y, 0); row < Math.min(y + height, canvas.height); row++) {
    for (let column = Math.max(x, 0); column < Math.min(x + width, canvas.width); column++) {
      const at = (row * canvas.width + column) * 3;
      const old = canvas.pixels.subarray(at, at + 3);
      canvas.pixels.set(mix(Array.from(old), color, opacity), at);
    }
  }
}

function fillVerticalGradient(canvas, top, height, topColor, bottomColor) {
  for (let row = 0; row < height; row++) {
    fillRect(canvas, 0, top + row, canvas.width, 1, mix(topColor, bottomColor, row / (height - 1)));
  }
}

// A rectangle with its four corner pixels left out.
function fillRoundedRect(canvas, x, y, width, height, color) {
  fillRect(canvas, x + 1, y, width - 2, height, color);
  fillRect(canvas, x, y + 1, 1, height - 2, color);
  fillRect(canvas, x + width - 1, y + 1, 1, height - 2, color);
}

function strokeRect(canvas, x, y, width, height, color) {
  fillRect(canvas, x, y, width, 1, color);
  fillRect(canvas, x, y + height - 1, width, 1, color);
  fillRect(canvas, x, y, 1, height, color);
  fillRect(canvas, x + width - 1, y, 1, height, color);
}

// The small arrow that marks a menu row with a sub-group.
function drawRightArrow(canvas, x, middleY, color) {
  for (let column = 0; column < 3; column++) {
    fillRect(canvas, x + column, middleY - 2 + column, 1, 5 - 2 * column, color);
  }
}

// A drop-down panel with a soft shadow and rows of placeholder text;
// returns the top of the highlighted row.
function drawMenuPanel(canvas, x, y, width, rowHeight, textWidths, highlight) {
  const height = textWidths.length * rowHeight + 2;
  fillRect(canvas, x + 2, y + 2, width, height, SLATE, 0.08);
  fillRect(canvas, x + 1, y + 1, width, height, SLATE, 0.12);
  fillRect(canvas, x, y, width, height, WHITE);
  strokeRect(canvas, x, y, width, height, PANEL_BORDER);
  textWidths.forEach((textWidth, index) => {
    const rowY = y + 1 + index * rowHeight;
    const isHighlighted = index === highlight.row;
    if (isHighlighted) fillRect(canvas, x + 1, rowY, width - 2, rowHeight, highlight.fill);
    const textColor = isHighlighted ? highlight.text : PANEL_TEXT;
    fillRect(canvas, x + 6, rowY + Math.floor(rowHeight / 2) - 1, textWidth, 2, textColor);
  });
  return y + 1 + highlight.row * rowHeight;
}

const MENU_BAR_TEXT_WIDTHS = [16, 18, 14, 17];
const MENU_BAR_WIDTH = 120;

// The product mark: a menu bar with its second item open, a drop-down group
// under it and a sub-group cascading from the group's second row.
function drawCascadingMenu(canvas, x, y) {
  const itemWidth = MENU_BAR_WIDTH / MENU_BAR_TEXT_WIDTHS.length;
  const barHeight = 14;
  fillRoundedRect(canvas, x, y, MENU_BAR_WIDTH, barHeight, SLATE);
  fillRect(canvas, x + itemWidth, y, itemWidth, barHeight, ACCENT);
  MENU_BAR_TEXT_WIDTHS.forEach((textWidth, item) => {
    const textColor = item === 1 ? WHITE : BAR_TEXT;
    fillRect(canvas, x + item * itemWidth + 7, y + 6, textWidth, 2, textColor);
  });

  const groupX = x + itemWidth;
  const groupWidth = 54;
  const rowHeight = 10;
  const openRowY = drawMenuPanel(canvas, groupX, y + barHeight, groupWidth, rowHeight, [30, 28, 24, 33],
    { row: 1, fill: ACCENT, text: WHITE });
  drawRightArrow(canvas, groupX + groupWidth - 7, openRowY + rowHeight / 2, WHITE);

  drawMenuPanel(canvas, groupX + groupWidth - 2, openRowY - 1, 46, rowHeight, [28, 22, 31],
    { row: 0, fill: ACCENT_LIGHT, text: SLATE });
}

function textWidth(text, scale) {
  const columns = [...text].reduce((sum, letter) => sum + LETTERS[letter][0].length + 1, -1);
  return columns * scale;
}

// Draws text in the pixel letters from its top-left corner; returns the x
// where the next letter would go.
function drawText(canvas, text, x, y, scale, color) {
  for (const letter of text) {
    const rows = LETTERS[letter];
    rows.forEach((row, rowIndex) => {
      [...row].forEach((cell, column) => {
        if (cell === "#") fillRect(canvas, x + column * scale, y + rowIndex * scale, scale, scale, color);
      });
    });
    x += (rows[0].length + 1) * scale;
  }
  return x;
}

function drawAboutPicture() {
  const canvas = createCanvas(PICTURE_WIDTH, PICTURE_HEIGHT);
  fillVerticalGradient(canvas, 0, HEADER_HEIGHT, HEADER_TOP, HEADER_BOTTOM);
  fillRect(canvas, 0, HEADER_HEIGHT, PICTURE_WIDTH, 2, ACCENT);
  const bodyTop = HEADER_HEIGHT + 2;
  fillVerticalGradient(canvas, bodyTop, PICTURE_HEIGHT - bodyTop, WHITE, BODY_BOTTOM);

  const gap = 20;
  const scale = 2;
  const markLeft = Math.floor((PICTURE_WIDTH - MENU_BAR_WIDTH - gap - textWidth("zopDrupal", scale)) / 2);
  drawCascadingMenu(canvas, markLeft, 12);
  const wordX = drawText(canvas, "zop", markLeft + MENU_BAR_WIDTH + gap, 30, scale, ACCENT);
  drawText(canvas, "Drupal", wordX, 30, scale, SLATE);

  fillRect(canvas, 10, BUTTON_ROW_TOP, PICTURE_WIDTH - 20, 1, RULE);
  fillRect(canvas, 10, BUTTON_ROW_TOP + 1, PICTURE_WIDTH - 20, 1, WHITE);
  strokeRect(canvas, 0, 0, PICTURE_WIDTH, PICTURE_HEIGHT, FRAME);
  return canvas;
}

// The BITMAPINFOHEADER of an uncompressed device-independent bitmap.
function bitmapInfoHeader(width, height, bitsPerPixel, imageSize) {
  const header = Buffer.alloc(40);
  header.writeUInt32LE(40, 0);
  header.writeInt32LE(width, 4);
  header.writeInt32LE(height, 8);
  header.writeUInt16LE(1, 12);
  header.writeUInt16LE(bitsPerPixel, 14);
  header.writeUInt32LE(0, 16); // BI_RGB
  header.writeUInt32LE(imageSize, 20);
  return header;
}

// Rows in a device-independent bitmap are padded to a multiple of 4 bytes.
function rowStride(width, bitsPerPixel) {
  return Math.ceil((width * bitsPerPixel) / 32) * 4;
}

// An uncompressed 24-bit .bmp file: bottom-up rows of blue, green, red.
function encodeBmp(canvas) {
  const stride = rowStride(canvas.width, 24);
  const pixels = Buffer.alloc(stride * canvas.height);
  for (let row = 0; row < canvas.height; row++) {
    const rowStart = (canvas.height - 1 - row) * stride;
    for (let column = 0; column < canvas.width; column++) {
      const from = (row * canvas.width + column) * 3;
      const to = rowStart + column * 3;
      pixels[to] = canvas.pixels[from + 2];
      pixels[to + 1] = canvas.pixels[from + 1];
      pixels[to + 2] = canvas.pixels[from];
    }
  }
  const fileHeader = Buffer.alloc(14);
  const pixelOffset = 14 + 40;
  fileHeader.write("BM", 0, "ascii");
  fileHeader.writeUInt32LE(pixelOffset + pixels.length, 2);
  fileHeader.writeUInt32LE(pixelOffset, 10);
  return Buffer.concat([fileHeader, bitmapInfoHeader(canvas.width, canvas.height, 24, pixels.length), pixels]);
}

// A 1-bit-per-pixel plane, bottom-up, leftmost pixel in the high bit.
function packBits(art, isSet) {
  const stride = rowStride(art[0].length, 1);
  const plane = Buffer.alloc(stride * art.length);
  art.forEach((line, row) => {
    const rowStart = (art.length - 1 - row) * stride;
    [...line].forEach((cell, column) => {
      if (isSet(cell)) plane[rowStart + (column >> 3)] |= 0x80 >> (column & 7);
    });
  });
  return plane;
}

// A .cur file with one monochrome image. The directory entry's planes and
// bit-count fields hold the hot spot; the image is the XOR plane (palette
// index: 0 black, 1 white) over the AND plane (1 where the screen shows).
function encodeCursor(art, hotSpot) {
  const size = art.length;
  for (const line of art) {
    if (line.length !== size || /[^#o.]/.test(line)) throw new Error(`bad cursor row "${line}"`);
  }
  const xorPlane = packBits(art, (cell) => cell === "o");
  const andPlane = packBits(art, (cell) => cell === ".");
  const palette = Buffer.from([0, 0, 0, 0, 255, 255, 255, 0]);
  const image = Buffer.concat([
    bitmapInfoHeader(size, 2 * size, 1, xorPlane.length + andPlane.length),
    palette, xorPlane, andPlane,
  ]);
  const directory = Buffer.alloc(6 + 16);
  directory.writeUInt16LE(2, 2); // resource type: cursor
  directory.writeUInt16LE(1, 4);
  directory.writeUInt8(size, 6);
  directory.writeUInt8(size, 7);
  directory.writeUInt16LE(hotSpot.x, 10);
  directory.writeUInt16LE(hotSpot.y, 12);
  directory.writeUInt32LE(image.length, 14);
  directory.writeUInt32LE(directory.length, 18);
  return Buffer.concat([directory, image]);
}

function main(args) {
  if (args.length !== 1) {
    console.error("usage: node draw.js OUT_DIR");
    process.exit(2);
  }
  const outDir = args[0];
  fs.mkdirSync(outDir, { recursive: true });
  fs.writeFileSync(path.join(outDir, "about.bmp"), encodeBmp(drawAboutPicture()));
  fs.writeFileSync(path.join(outDir, "hand.cur"), encodeCursor(HAND, HAND_HOT_SPOT));
}

main(process.argv.slice(2));
