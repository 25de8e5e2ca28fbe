// Loads a packed sheet's pages and atlas data in Phaser 3, in headless
// Chromium, and draws each frame named in the check as a game would: a
// sprite of the atlas frame at the canvas's origin, its origin taken from
// the frame's pivot, on a canvas the size of the untrimmed frame. Each
// drawing is read back from the canvas and compared, pixel for pixel, with
// the frame's cell in the strip export; a screenshot of the last one is
// kept in the folder.
//
//   node phaser_atlas.cjs CHECK.json
//
// CHECK.json, in the folder that holds the sheet: {"data": "sheet.json",
// "strip": "strip.png", "framew": W, "frameh": H, "originx": X, "originy":
// Y, "frames": ["key", ...]} where frame k of the list is cell k of the
// strip and (X, Y) is where the origin lies in an untrimmed frame; with
// "multiatlas": true the data lists several pages, else "image" names the
// one page.
// Exit status 0 when every frame matches, 1 when one does not (each is
// named on stdout), 77 when Chromium or the packages are missing.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const chromiumPath = '/usr/bin/chromium';

function skip(reason) {
  console.log(`skipped: ${reason}`);
  process.exit(77);
}

let chromium;
try {
  ({ chromium } = require('playwright-core'));
  require.resolve('phaser/dist/phaser.min.js');
} catch (e) {
  skip('the npm packages are not installed (run scripts/check-loaders)');
}
if (!fs.existsSync(chromiumPath)) skip(`${chromiumPath} is not installed (run scripts/check-loaders)`);

const checkFile = path.resolve(process.argv[2]);
const folder = path.dirname(checkFile);
const check = JSON.parse(fs.readFileSync(checkFile, 'utf8'));
const phaserFile = require.resolve('phaser/dist/phaser.min.js');

const page = `<!doctype html><html><body style="margin:0;background:#000">
<script src="/phaser.min.js"></script>
<script>
window.runCheck = async function (check) {
  const strip = await new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('the strip cannot be loaded'));
    image.src = '/' + check.strip;
  });
  const stripCanvas = document.createElement('canvas');
  stripCanvas.width = strip.width;
  stripCanvas.height = strip.height;
  const stripContext = stripCanvas.getContext('2d');
  stripContext.drawImage(strip, 0, 0);

  const results = [];
  await new Promise((resolve, reject) => {
    const game = new Phaser.Game({
      type: Phaser.CANVAS, width: check.framew, height: check.frameh, backgroundColor: '#000000',
      // Unsmoothed, and without roundPixels (which pixelArt turns on): it
      // draws every frame half a pixel larger, a row and a column too many.
      antialias: false, roundPixels: false, banner: false, audio: { noAudio: true },
      scene: {
        preload() {
          this.load.on('loaderror', (file) => reject(new Error('Phaser could not load ' + file.src)));
          if (check.multiatlas) this.load.multiatlas('sheet', '/' + check.data, '/');
          else this.load.atlas('sheet', '/' + check.image, '/' + check.data);
        },
        create() {
          const sprite = this.add.image(check.originx, check.originy, 'sheet', check.frames[0]);
          let k = 0;
          const context = game.canvas.getContext('2d');
          const show = () => {
            sprite.setFrame(check.frames[k]);
          };
          show();
          game.events.on('postrender', () => {
            if (k >= check.frames.length) return;
            const got = context.getImageData(0, 0, check.framew, check.frameh).data;
            const want = stripContext.getImageData(k * check.framew, 0, check.framew, check.frameh).data;
            let differing = 0, first = null;
            for (let i = 0; i < got.length; i += 4) {
              if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2]) {
                if (!first) first = { x: (i / 4) % check.framew, y: Math.floor(i / 4 / check.framew),
                                      got: [got[i], got[i + 1], got[i + 2]], want: [want[i], want[i + 1], want[i + 2]] };
                ++differing;
              }
            }
            results.push({ key: check.frames[k], differing, first });
            ++k;
            if (k < check.frames.length) show();
            else resolve();
          });
        },
      },
    });
  });
  return results;
};
</script></body></html>`;

const types = { '.png': 'image/png', '.json': 'application/json', '.js': 'text/javascript' };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(request.url.split('?')[0]);
  if (name === '/') {
    response.writeHead(200, { 'Content-Type': 'text/html' });
    response.end(page);
    return;
  }
  const file = name === '/phaser.min.js' ? phaserFile : path.join(folder, path.basename(name));
  fs.readFile(file, (error, bytes) => {
    if (error) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(bytes);
  });
});

(async () => {
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  let failed = false;
  try {
    const tab = await browser.newPage();
    const errors = [];
    tab.on('pageerror', (e) => errors.push(String(e)));
    await tab.goto(`http://127.0.0.1:${server.address().port}/`);
    const results = await tab.evaluate((c) => window.runCheck(c), check);
    await tab.screenshot({ path: path.join(folder, 'phaser-last-frame.png') });
    for (const r of results) {
      if (r.differing === 0) continue;
      failed = true;
      console.log(`${r.key}: ${r.differing} pixels differ, the first at (${r.first.x}, ${r.first.y}): ` +
                  `Phaser drew ${r.first.got}, the strip has ${r.first.want}`);
    }
    for (const e of errors) console.log(`page error: ${e}`);
    console.log(`Phaser ${await tab.evaluate(() => Phaser.VERSION)} drew ${results.length} frames; ` +
                `${results.filter((r) => r.differing === 0).length} match the strip pixel for pixel`);
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.log(String(e && e.stack || e));
  process.exit(1);
});
