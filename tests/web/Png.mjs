// A strict reader of the PNG files the page tests meet (the program's
// snapshots, the browser's screenshots, the golden frames): every chunk's
// CRC checked, the texts read, 8-bit RGB or RGBA pixels unfiltered.
import { inflateSync } from 'node:zlib';

const kSignature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// { width, height, chunks: [type...], texts: [{ type, key, text }], rgb }
// (rgb: width × height × 3 bytes, top row first); throws on any fault.
export function readPng(bytes) {
  if (bytes.length < 8 || !bytes.subarray(0, 8).equals(kSignature)) throw new Error('not a PNG signature');
  const chunks = [];
  const texts = [];
  const idat = [];
  let header = null;
  let at = 8;
  for (;;) {
    if (at + 12 > bytes.length) throw new Error(`truncated at byte ${at}`);
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    if (at + 12 + length > bytes.length) throw new Error(`${type} runs past the end`);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (crc32(bytes.subarray(at + 4, at + 8 + length)) !== bytes.readUInt32BE(at + 8 + length)) {
      throw new Error(`${type} at byte ${at}: bad CRC`);
    }
    chunks.push(type);
    at += 12 + length;
    if (type === 'IHDR') {
      header = { width: data.readUInt32BE(0), height: data.readUInt32BE(4), depth: data[8], colour: data[9],
                 interlace: data[12] };
    } else if (type === 'tEXt' || type === 'zTXt') {
      const end = data.indexOf(0);
      const key = data.toString('latin1', 0, end);
      const text = type === 'tEXt' ? data.toString('latin1', end + 1)
                                   : inflateSync(data.subarray(end + 2)).toString('latin1');
      texts.push({ type, key, text });
    } else if (type === 'IDAT') {
      idat.push(data);
    } else if (type === 'IEND') {
      if (at !== bytes.length) throw new Error('bytes after IEND');
      break;
    }
  }
  if (!header || chunks[0] !== 'IHDR') throw new Error('no IHDR first');
  const { width, height, depth, colour, interlace } = header;
  if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) {
    throw new Error(`unread format: depth ${depth}, colour type ${colour}, interlace ${interlace}`);
  }
  const channels = colour === 2 ? 3 : 4;
  const stride = width * channels;
  const raw = inflateSync(Buffer.concat(idat));
  if (raw.length !== height * (stride + 1)) throw new Error(`image data is ${raw.length} bytes`);
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? row[x - channels] : 0;
      const upLeft = x >= channels ? up[x - channels] : 0;
      const predictor = [0, left, up[x], (left + up[x]) >> 1, paeth(left, up[x], upLeft)][filter];
      if (predictor === undefined) throw new Error(`row ${y}: filter ${filter}`);
      row[x] = (line[x] + predictor) & 0xff;
    }
  }
  let rgb = pixels;
  if (channels === 4) {
    rgb = Buffer.alloc(width * height * 3);
    for (let i = 0, o = 0; i < pixels.length; i += 4, o += 3) pixels.copy(rgb, o, i, i + 3);
  }
  return { width, height, chunks, texts, rgb };
}

// Pixels with a channel further than `tolerance` apart, and the largest
// difference: the golden frames' measure.
export function comparePixels(a, b, tolerance = 2) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
  let differing = 0;
  let worst = 0;
  for (let i = 0; i < a.rgb.length; i += 3) {
    let pixelWorst = 0;
    for (let c = 0; c < 3; ++c) pixelWorst = Math.max(pixelWorst, Math.abs(a.rgb[i + c] - b.rgb[i + c]));
    if (pixelWorst > tolerance) ++differing;
    worst = Math.max(worst, pixelWorst);
  }
  return { differing, worst, perMille: (differing * 1000) / (a.width * a.height) };
}
