// Runs inside the compiled game before it starts: how the game's window surface reaches the page's
// canvas. The surface's pixels are already the canvas's bytes, opaque, in the game's memory, and
// the game names the places that changed since the last frame shown (none named: all of it). One
// box around those places is put on the 2D canvas straight from that memory, nothing at all in a
// frame where nothing changed, and all of the surface after a change of mode.
// Measured beside it in headless Chromium (bench/web), and kept for the benchmarks only, chosen by
// window.pavoltaPresentWay set before the page loads: 'places' (each changed place put on its
// own), 'whole' (all of the canvas in every frame that changed), 'webgl' (the changed places
// uploaded into a WebGL 2 texture that keeps the rest, drawn as one quad; the 2D canvas where the
// browser gives no WebGL 2) and 'none' (nothing drawn: the game's own cost).
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  'use strict';
  var VERTICES = new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]);
  var VERTEX_SHADER = '#version 300 es\nin vec2 corner;\nvoid main() { gl_Position = vec4(corner, 0.0, 1.0); }\n';
  // Each canvas pixel takes its texel as it is: no filtering, no rounding, the top row first.
  var FRAGMENT_SHADER = '#version 300 es\nprecision highp float;\nuniform sampler2D picture;\nuniform float top;\n' +
    'out vec4 color;\n' +
    'void main() { color = texelFetch(picture, ivec2(int(gl_FragCoord.x), int(top - gl_FragCoord.y)), 0); }\n';

  function wayAsked() {
    var way = typeof window !== 'undefined' && window.pavoltaPresentWay;
    return ['places', 'whole', 'webgl', 'none'].indexOf(way) >= 0 ? way : 'box';
  }

  function compiled(gl, type, source) {
    var shader = gl.createShader(type);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    return gl.getShaderParameter(shader, gl.COMPILE_STATUS) ? shader : null;
  }

  // The program, the quad and the texture of a WebGL context, made again when it is restored.
  function glObjects(gl) {
    var vertex = compiled(gl, gl.VERTEX_SHADER, VERTEX_SHADER);
    var fragment = compiled(gl, gl.FRAGMENT_SHADER, FRAGMENT_SHADER);
    if (!vertex || !fragment) return null;
    var program = gl.createProgram();
    gl.attachShader(program, vertex);
    gl.attachShader(program, fragment);
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return null;
    gl.useProgram(program);
    var buffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
    gl.bufferData(gl.ARRAY_BUFFER, VERTICES, gl.STATIC_DRAW);
    var corner = gl.getAttribLocation(program, 'corner');
    gl.enableVertexAttribArray(corner);
    gl.vertexAttribPointer(corner, 2, gl.FLOAT, false, 0, 0);
    var texture = gl.createTexture();
    gl.activeTexture(gl.TEXTURE0);
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    gl.uniform1i(gl.getUniformLocation(program, 'picture'), 0);
    gl.disable(gl.DITHER);
    gl.disable(gl.BLEND);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4);
    return { top: gl.getUniformLocation(program, 'top'), width: 0, height: 0 };
  }

  // The drawing buffer is kept between frames, so that what the page shows can be read back.
  var GL_ATTRIBUTES = { alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: false,
                        preserveDrawingBuffer: true };

  function webglContext(canvas) {
    try {
      return canvas.getContext('webgl2', GL_ATTRIBUTES);
    } catch (e) {
      return null;
    }
  }

  // Whether this browser's WebGL 2 draws the picture, tried on a canvas of its own: once the
  // game's canvas has a WebGL context it can never get a 2D one.
  function webglWorks() {
    var gl = webglContext(document.createElement('canvas'));
    var works = !!(gl && glObjects(gl));
    var lose = gl && gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return works;
  }

  // The canvas's presenter: WebGL 2 when asked for and given, else the 2D canvas.
  function presenterFor(canvas) {
    var way = wayAsked();
    var gl = way === 'webgl' && webglWorks() ? webglContext(canvas) : null;
    var objects = gl && glObjects(gl);
    if (!objects) {
      return { canvas: canvas, way: way === 'webgl' ? 'box' : way,
               context: canvas.getContext('2d', { alpha: false }), image: null };
    }
    var presenter = { canvas: canvas, way: way, gl: gl, objects: objects, lost: false, last: null };
    // A lost context (the graphics driver reset) is asked back; once back, all of the last picture
    // shown, still whole in the game's memory, goes again.
    canvas.addEventListener('webglcontextlost', function (event) {
      event.preventDefault();
      presenter.lost = true;
    });
    canvas.addEventListener('webglcontextrestored', function () {
      presenter.lost = false;
      presenter.objects = glObjects(gl);
      var last = presenter.last;
      if (presenter.objects && last) presentWebgl(presenter, last.pixels, last.width, last.height, null);
    });
    return presenter;
  }

  function presentWebgl(presenter, pixels, width, height, places) {
    presenter.last = { pixels: pixels, width: width, height: height };
    var gl = presenter.gl, objects = presenter.objects;
    if (presenter.lost || !objects) return;
    if (objects.width !== width || objects.height !== height) {
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      objects.width = width;
      objects.height = height;
      places = null;  // a new texture holds nothing yet
    }
    gl.pixelStorei(gl.UNPACK_ROW_LENGTH, width);
    var heap = HEAPU8;
    var upload = function (x, y, w, h) {
      if (w > 0 && h > 0)
        gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y, w, h, gl.RGBA, gl.UNSIGNED_BYTE, heap, pixels + (y * width + x) * 4);
    };
    if (places) places.forEach(function (r) { upload(r[0], r[1], r[2], r[3]); });
    else upload(0, 0, width, height);
    var canvasHeight = presenter.canvas.height;
    gl.viewport(0, canvasHeight - height, width, height);
    gl.uniform1f(objects.top, canvasHeight);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  }

  function present2d(presenter, pixels, width, height, places) {
    var image = presenter.image;
    // The picture over the game's memory is made again when the surface or the memory itself
    // changes (the memory grows by replacing its buffer).
    if (!image || image.pixels !== pixels || image.width !== width || image.height !== height ||
        image.buffer !== HEAPU8.buffer) {
      image = presenter.image = {
        pixels: pixels, width: width, height: height, buffer: HEAPU8.buffer,
        data: new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height)
      };
    }
    var context = presenter.context;
    if (!places || presenter.way === 'whole') {
      context.putImageData(image.data, 0, 0);
    } else if (presenter.way === 'places') {
      places.forEach(function (r) { context.putImageData(image.data, 0, 0, r[0], r[1], r[2], r[3]); });
    } else {
      var left = width, top = height, right = 0, bottom = 0;
      places.forEach(function (r) {
        left = Math.min(left, r[0]);
        top = Math.min(top, r[1]);
        right = Math.max(right, r[0] + r[2]);
        bottom = Math.max(bottom, r[1] + r[3]);
      });
      if (right > left && bottom > top) context.putImageData(image.data, 0, 0, left, top, right - left, bottom - top);
    }
  }

  // Called by the game: `places` points to `count` boxes of four ints (x, y, width, height), or is 0
  // for all of the surface.
  Module.pavoltaPresent = function (pixels, width, height, placesAt, count) {
    var presenter = Module.pavoltaPresenter;
    if (!presenter || presenter.canvas !== Module.canvas) presenter = Module.pavoltaPresenter = presenterFor(Module.canvas);
    var places = null;
    // After a change of mode the browser may have emptied the canvas (its size is set again): all
    // of the surface goes, which holds the whole picture.
    if (Module.pavoltaModeChanged) Module.pavoltaModeChanged = false;
    else if (placesAt) {
      places = [];
      for (var i = 0; i < count; ++i) {
        var at = (placesAt >> 2) + i * 4;
        places.push([HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3]]);
      }
    }
    // What the page's tests compare the canvas with.
    Module.pavoltaSurface = { pixels: pixels, width: width, height: height };
    Module.pavoltaPresentedWith = presenter.way;
    if (presenter.way === 'none') return;
    if (presenter.gl) presentWebgl(presenter, pixels, width, height, places);
    else present2d(presenter, pixels, width, height, places);
  };
})();
