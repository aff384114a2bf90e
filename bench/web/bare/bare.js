// The yardstick of the page's frame bench: the least a WebGL page does to show a frame like
// the game's, at the same canvas size (?frame=WxH, the canvas's pixels; the CSS box is the
// frame over the device pixel ratio, as the game's page sizes its canvas). Each animation
// frame it clears, draws one opaque picture over the whole canvas and twelve see-through
// 96 x 96 sprites moving across it, as bench/window/BareFrame.cpp does with SDL. Nothing
// else: no scene graph, no text, no sound. window.frames counts the frames drawn.
'use strict';
(function () {
  const match = /frame=(\d+)x(\d+)/.exec(location.search) || [null, '1080', '1920'];
  const width = Number(match[1]);
  const height = Number(match[2]);
  const canvas = document.getElementById('canvas');
  const ratio = window.devicePixelRatio || 1;
  canvas.width = width;
  canvas.height = height;
  canvas.style.width = (width + 0.5) / ratio + 'px';
  canvas.style.height = (height + 0.5) / ratio + 'px';
  const gl = canvas.getContext('webgl', { alpha: true, antialias: false });

  const program = gl.createProgram();
  for (const [type, source] of [
    [gl.VERTEX_SHADER, 'attribute vec2 p; attribute vec2 t; varying vec2 v; void main() { v = t; gl_Position = vec4(p, 0.0, 1.0); }'],
    [gl.FRAGMENT_SHADER, 'precision mediump float; varying vec2 v; uniform sampler2D s; void main() { gl_FragColor = texture2D(s, v); }'],
  ]) {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    gl.attachShader(program, shader);
  }
  gl.linkProgram(program);
  gl.useProgram(program);

  function texture(w, h, pixel) {
    const data = new Uint8Array(w * h * 4);
    for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) data.set(pixel(x, y), (y * w + x) * 4);
    const made = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, made);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, data);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    return made;
  }
  // A sky-like gradient the canvas's size, and a see-through disc.
  const sky = texture(width, height, (x, y) => [80 + (y * 150) / height, 160 + (y * 70) / height, 230, 255]);
  const side = 96;
  const sprite = texture(side, side, (x, y) => {
    const d = Math.hypot(x - side / 2, y - side / 2) / (side / 2);
    return [255, 200, 60, d < 1 ? Math.round(255 * (1 - d * d)) : 0];
  });

  const buffer = gl.createBuffer();
  gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
  const position = gl.getAttribLocation(program, 'p');
  const coordinate = gl.getAttribLocation(program, 't');
  gl.enableVertexAttribArray(position);
  gl.enableVertexAttribArray(coordinate);
  gl.vertexAttribPointer(position, 2, gl.FLOAT, false, 16, 0);
  gl.vertexAttribPointer(coordinate, 2, gl.FLOAT, false, 16, 8);
  gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
  const quad = new Float32Array(24);

  // A quad at (x, y, w, h) canvas pixels, origin top-left.
  function draw(x, y, w, h) {
    const l = (x / width) * 2 - 1, r = ((x + w) / width) * 2 - 1;
    const t = 1 - (y / height) * 2, b = 1 - ((y + h) / height) * 2;
    quad.set([l, t, 0, 0, r, t, 1, 0, l, b, 0, 1, r, t, 1, 0, r, b, 1, 1, l, b, 0, 1]);
    gl.bufferData(gl.ARRAY_BUFFER, quad, gl.STREAM_DRAW);
    gl.drawArrays(gl.TRIANGLES, 0, 6);
  }

  window.frames = 0;
  function frame(now) {
    gl.viewport(0, 0, width, height);
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.disable(gl.BLEND);
    gl.bindTexture(gl.TEXTURE_2D, sky);
    draw(0, 0, width, height);
    gl.enable(gl.BLEND);
    gl.bindTexture(gl.TEXTURE_2D, sprite);
    const swing = 0.5 + 0.5 * Math.sin(now / 1000);
    for (let i = 0; i < 12; i++) draw(swing * (width - side), ((height - side) * i) / 11, side, side);
    window.frames++;
    requestAnimationFrame(frame);
  }
  requestAnimationFrame(frame);
})();
