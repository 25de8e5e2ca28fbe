// Loads an exported DragonBones skeleton and texture atlas in the
// DragonBones runtime of Cocos (its JavaScript core, which the engines'
// adapters draw from), builds the armature, plays each animation and
// advances it a frame at a time, and checks every bone's world pose against
// the world poses that `spftool info --json` gives: the position within
// half a pixel, the angle within one step of 256 to the turn, the stretch
// within a hundredth and the mirror exactly; and each slot's display shown
// or hidden as the object is, its picture pinned to the bone by the pivot. Nothing is drawn: the runtime's bones and
// slots are what engines draw from.
//
//   node dragonbones_check.cjs CHECK.json
//
// CHECK.json, in the folder of the files: {"skeleton": "x_ske.json",
// "atlas": "x_tex.json", "info": "info.json", "animations": [{"name": N,
// "first": F}, ...]}, frame i of animation N being the document's frame
// F + i. Bone k + 1 of the skeleton is object k of the info, after the root.
// Exit status 0 when every frame agrees, 1 when one does not (each named on
// stdout), 77 when the runtime's package is missing.
'use strict';

const fs = require('fs');
const path = require('path');

function skip(reason) {
  console.log(`skipped: ${reason}`);
  process.exit(77);
}

// The runtime leaves drawing to an engine; these give it displays that
// draw nothing and keep no state, which is all the bones need.
function headless(db) {
  class TextureData extends db.TextureData {
    static toString() { return '[class HeadlessTextureData]'; }
  }
  class TextureAtlasData extends db.TextureAtlasData {
    static toString() { return '[class HeadlessTextureAtlasData]'; }
    createTexture() { return db.BaseObject.borrowObject(TextureData); }
  }
  class Slot extends db.Slot {
    static toString() { return '[class HeadlessSlot]'; }
  }
  for (const name of ['_initDisplay', '_disposeDisplay', '_onUpdateDisplay', '_addDisplay', '_replaceDisplay',
                      '_removeDisplay', '_updateZOrder', '_updateVisible', '_updateBlendMode', '_updateColor',
                      '_updateFrame', '_updateMesh', '_updateGlueMesh', '_updateTransform', '_identityTransform'])
    Slot.prototype[name] = function () {};
  const proxy = () => ({
    dbInit(armature) { this.armature = armature; },
    dbClear() {},
    dbUpdate() {},
    dispose() {},
    hasDBEventListener() { return false; },
    dispatchDBEvent() {},
    addDBEventListener() {},
    removeDBEventListener() {},
    get animation() { return this.armature.animation; },
  });
  const events = proxy();
  class Factory extends db.BaseFactory {
    constructor() {
      super(null);
      this._dragonBones = new db.DragonBones(events);
    }
    _buildTextureAtlasData(data) { return data || db.BaseObject.borrowObject(TextureAtlasData); }
    _buildArmature(dataPackage) {
      const armature = db.BaseObject.borrowObject(db.Armature);
      const display = proxy();
      armature.init(dataPackage.armature, display, display, this._dragonBones);
      return armature;
    }
    _buildSlot(dataPackage, slotData, armature) {
      const slot = db.BaseObject.borrowObject(Slot);
      slot.init(slotData, armature, {}, {});
      return slot;
    }
  }
  return new Factory();
}

// Angles in degrees, the difference taken round the turn.
function angleGap(a, b) {
  const d = (((a - b) % 360) + 540) % 360 - 180;
  return Math.abs(d);
}

(async () => {
  let db;
  try {
    db = await import('@cocos/dragonbones-js');
  } catch (e) {
    skip('the npm package @cocos/dragonbones-js is not installed (run scripts/check-engines)');
  }
  const checkFile = path.resolve(process.argv[2]);
  const folder = path.dirname(checkFile);
  const read = (name) => JSON.parse(fs.readFileSync(path.join(folder, name), 'utf8'));
  const check = JSON.parse(fs.readFileSync(checkFile, 'utf8'));
  const skeleton = read(check.skeleton), atlas = read(check.atlas), info = read(check.info);

  console.info = () => {};  // the runtime greets on the console
  const factory = headless(db);
  if (!factory.parseDragonBonesData(skeleton)) throw new Error('the runtime refused the skeleton');
  factory.parseTextureAtlasData(atlas, {});
  const armatureName = skeleton.armature[0].name;
  const armature = factory.buildArmature(armatureName);
  if (!armature) throw new Error('the runtime built no armature ' + armatureName);

  const step = 360 / 256;
  const objects = info.objects;
  const boneNames = skeleton.armature[0].bone.map((b) => b.name);
  const frameRate = skeleton.armature[0].frameRate;
  let frames = 0, worstPosition = 0, worstAngle = 0, worstStretch = 0, failures = 0;
  const fail = (message) => {
    if (++failures <= 20) console.log(message);
  };
  for (const played of check.animations) {
    const data = armature.animation.animations[played.name];
    if (!data) {
      fail(`no animation "${played.name}"`);
      continue;
    }
    armature.animation.play(played.name, 0);
    // Half a frame in, then a frame at a time: each look falls inside a frame.
    armature.advanceTime(0.5 / frameRate);
    for (let i = 0; i < data.frameCount; ++i) {
      if (i > 0) armature.advanceTime(1 / frameRate);
      const frame = played.first + i;
      ++frames;
      objects.forEach((object, k) => {
        const where = `${played.name} frame ${i} (${frame}), "${object.name}"`;
        const bone = armature.getBone(boneNames[k + 1]);
        if (!bone) return fail(`${where}: no bone ${boneNames[k + 1]}`);
        // Cocos draws with y growing upward, so this runtime turns the
        // armature upside down as a whole (DragonBones.yDown false): turned
        // back, the world is the data's, y growing downward.
        const g = bone.globalTransformMatrix;
        const up = db.DragonBones.yDown ? 1 : -1;
        const m = { a: g.a, b: up * g.b, c: g.c, d: up * g.d, tx: g.tx, ty: up * g.ty };
        const want = object.world[frame];
        const position = Math.hypot(m.tx - want.x, m.ty - want.y);
        const stretch = Math.hypot(m.a, m.b) * 100;
        const flip = m.a * m.d - m.b * m.c < 0;
        const angle = stretch > 1e-9 ? angleGap(Math.atan2(m.b, m.a) * 180 / Math.PI, want.angle * step) : 0;
        worstPosition = Math.max(worstPosition, position);
        worstAngle = Math.max(worstAngle, angle);
        worstStretch = Math.max(worstStretch, Math.abs(stretch - want.stretch));
        if (position > 0.5 || angle > step || Math.abs(stretch - want.stretch) > 0.01 ||
            (stretch > 1e-9 && flip !== want.flip))
          fail(`${where}: the runtime has (${m.tx}, ${m.ty}) at ${Math.atan2(m.b, m.a) * 180 / Math.PI} degrees, ` +
               `${stretch} %, ${flip ? '' : 'not '}mirrored; the document (${want.x}, ${want.y}) at ` +
               `${want.angle * step} degrees, ${want.stretch} %, ${want.flip ? '' : 'not '}mirrored`);
        const slot = armature.getSlot(boneNames[k + 1]);
        const shown = object.picture !== null && object.frames[frame].visible;
        if (!slot) return fail(`${where}: no slot`);
        if ((slot.displayIndex >= 0) !== shown)
          fail(`${where}: the runtime shows display ${slot.displayIndex}, the document ${shown ? 'shows' : 'hides'} it`);
        if (!shown) return;
        // The pixel of the picture that lands on the bone's origin, which
        // this runtime counts from the picture's foot when y grows upward.
        const texture = slot._textureData;
        if (!texture) return fail(`${where}: the slot has no texture`);
        const pivotY = db.DragonBones.yDown ? slot._pivotY : texture.region.height - slot._pivotY;
        if (texture.region.width !== object.picture.width || texture.region.height !== object.picture.height ||
            Math.abs(slot._pivotX - object.pivot.x) > 1e-6 || Math.abs(pivotY - object.pivot.y) > 1e-6)
          fail(`${where}: the runtime pins the ${texture.region.width} x ${texture.region.height} picture at ` +
               `(${slot._pivotX}, ${pivotY}), the document its ${object.picture.width} x ` +
               `${object.picture.height} picture at (${object.pivot.x}, ${object.pivot.y})`);
      });
    }
  }
  console.log(`DragonBones ${db.DragonBones.VERSION} played ${frames} frames of ${check.animations.length} ` +
              `animations, ${objects.length} bones each; ${failures} disagreements; largest gaps: position ` +
              `${worstPosition.toPrecision(3)} px, angle ${worstAngle.toPrecision(3)} degrees, stretch ` +
              `${worstStretch.toPrecision(3)} %`);
  process.exit(failures === 0 ? 0 : 1);
})().catch((e) => {
  console.log(String((e && e.stack) || e));
  process.exit(1);
});
