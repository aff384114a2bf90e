// Draws the whole canvas in one colour through a WebGL shader, and a square in another
// wherever a finger touches: what the harness's own test looks for in a screenshot.
'use strict';

const background = [0.1, 0.2, 0.6];
const touchColour = [1.0, 0.8, 0.0];

const canvas = document.getElementById('screen');
canvas.width = Math.round(canvas.clientWidth * devicePixelRatio);
canvas.height = Math.round(canvas.clientHeight * devicePixelRatio);
const gl = canvas.getContext('webgl', { preserveDrawingBuffer: true, antialias: false });
if (!gl) throw new Error('WebGL is not available');

function compile(type, source) {
  const shader = gl.createShader(type);
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(shader));
  return shader;
}

const program = gl.createProgram();
gl.attachShader(program, compile(gl.VERTEX_SHADER,
  'attribute vec2 corner; void main() { gl_Position = vec4(corner, 0.0, 1.0); }'));
gl.attachShader(program, compile(gl.FRAGMENT_SHADER,
  'precision mediump float; uniform vec3 colour; void main() { gl_FragColor = vec4(colour, 1.0); }'));
gl.linkProgram(program);
if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
gl.useProgram(program);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
const corner = gl.getAttribLocation(program, 'corner');
gl.enableVertexAttribArray(corner);
gl.vertexAttribPointer(corner, 2, gl.FLOAT, false, 0, 0);
const colour = gl.getUniformLocation(program, 'colour');

// One triangle over the whole canvas, cut to the scissor box when one is given.
function fill(rgb, box) {
  if (box) {
    gl.enable(gl.SCISSOR_TEST);
    gl.scissor(box.x, box.y, box.width, box.height);
  } else {
    gl.disable(gl.SCISSOR_TEST);
  }
  gl.uniform3fv(colour, rgb);
  gl.drawArrays(gl.TRIANGLES, 0, 3);
}

gl.viewport(0, 0, canvas.width, canvas.height);
fill(background);

const touches = [];
canvas.addEventListener('touchstart', (event) => {
  event.preventDefault();
  for (const touch of event.changedTouches) {
    const x = Math.round(touch.clientX * devicePixelRatio);
    const y = canvas.height - Math.round(touch.clientY * devicePixelRatio);
    const half = Math.round(20 * devicePixelRatio);
    fill(touchColour, { x: x - half, y: y - half, width: 2 * half, height: 2 * half });
    touches.push({ x: touch.clientX, y: touch.clientY });
  }
}, { passive: false });

const debug = gl.getExtension('WEBGL_debug_renderer_info');
window.selftest = {
  renderer: debug ? gl.getParameter(debug.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER),
  touches,
  background,
  touchColour,
};
console.log(`selftest ready: ${window.selftest.renderer}`);
