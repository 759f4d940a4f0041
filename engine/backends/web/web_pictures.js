// Pictures decoded by the browser off the main thread (see WebTexture.h): an ImageBitmap of a
// picture file's exact pixels (no colour conversion, no premultiplied alpha), kept by the
// picture's serial until it is uploaded or dropped. Handing a file to the decoder takes the
// main thread some time too, so files wait in a queue that each frame works through for a
// bounded time.

var QuilloryPictureLibrary = {
  $QPIC: {
    bitmaps: {},  // serial -> {bitmap, dropped}
    queue: [],    // {serial, file}, oldest first
  },

  quillory_picture_decode__deps: ['$QPIC'],
  quillory_picture_decode: function (serial, pathPtr) {
    // Without the browser's decoder the upload decodes a PNG itself; a WebP cannot be drawn.
    QPIC.bitmaps[serial] = { bitmap: null, dropped: false, failed: typeof createImageBitmap !== 'function' };
    if (QPIC.bitmaps[serial].failed) return;
    QPIC.queue.push({ serial: serial, file: UTF8ToString(pathPtr) });
  },

  quillory_picture_start_decodes__deps: ['$QPIC'],
  quillory_picture_start_decodes: function (budgetMs) {
    var start = performance.now();
    while (QPIC.queue.length && performance.now() - start < budgetMs) {
      var job = QPIC.queue.shift();
      var entry = QPIC.bitmaps[job.serial];
      if (!entry || entry.dropped) continue;
      // A file of the page's packages is a slice of the package's Blob; others are copied.
      var blob = window.QuilloryLoader && job.file.indexOf('/assets/') === 0 ?
          QuilloryLoader.fileBlob(job.file.substring(8)) : null;
      if (!blob) {
        try {
          var bytes = FS.readFile(job.file);
          var riff = bytes.length > 4 && bytes[0] === 0x52 && bytes[1] === 0x49 && bytes[2] === 0x46 && bytes[3] === 0x46;
          blob = new Blob([bytes], { type: riff ? 'image/webp' : 'image/png' });
        } catch (e) {
          entry.failed = true;
          continue;
        }
      }
      (function (entry, serial) {
        createImageBitmap(blob, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' }).then(function (bitmap) {
          if (entry.dropped) bitmap.close();
          else entry.bitmap = bitmap;
        }, function () {
          // The upload decodes a PNG itself, and says what is wrong with it.
          entry.failed = true;
        });
      })(entry, job.serial);
    }
  },

  quillory_picture_ready__deps: ['$QPIC'],
  // 1 decoded, 0 decoding, -1 the browser cannot decode it, -2 not asked (or uploaded since).
  quillory_picture_ready: function (serial) {
    var b = QPIC.bitmaps[serial];
    if (!b) return -2;
    return b.bitmap ? 1 : (b.failed ? -1 : 0);
  },

  quillory_picture_drop__deps: ['$QPIC'],
  quillory_picture_drop: function (serial) {
    var b = QPIC.bitmaps[serial];
    if (!b) return;
    if (b.bitmap) b.bitmap.close();
    b.dropped = true;
    delete QPIC.bitmaps[serial];
  },

  // Uploads the decoded bitmap into the bound texture; 0 when it is not (or no longer) there or
  // does not have the expected size.
  quillory_picture_upload__deps: ['$QPIC', '$GL'],
  quillory_picture_upload: function (serial, width, height) {
    var b = QPIC.bitmaps[serial];
    if (!b || !b.bitmap) return 0;
    delete QPIC.bitmaps[serial];
    var bitmap = b.bitmap;
    var ok = 0;
    if (bitmap.width === width && bitmap.height === height) {
      var gl = GLctx;
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
      gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
      try {
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
        ok = 1;
      } catch (e) {
      }
    }
    bitmap.close();
    return ok;
  },
};

mergeInto(LibraryManager.library, QuilloryPictureLibrary);
