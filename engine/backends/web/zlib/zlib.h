#pragma once
// The part of zlib's interface that the engine core uses, for the web build: Debian's
// Emscripten cannot build its zlib port, so there is no zlib to link. The core needs zlib only
// to inflate pictures that particle definitions carry inline (gzip or zlib streams) and to
// checksum them; this is that part, on stb_image's inflater (see WebZlib.cpp).
//
// Only one-shot use is supported, the way the core inflates: all of the input is given before
// the first inflate() call, which decodes the whole stream (at most kWebInflateLimit bytes of
// output) and hands it out through as many calls as the output buffers need.

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char Bytef;
typedef unsigned int uInt;
typedef unsigned long uLong;
typedef uLong uLongf;

#define Z_OK 0
#define Z_STREAM_END 1
#define Z_STREAM_ERROR (-2)
#define Z_DATA_ERROR (-3)
#define Z_MEM_ERROR (-4)
#define Z_BUF_ERROR (-5)
#define Z_NO_FLUSH 0
#define Z_FINISH 4

typedef struct z_stream_s {
    const Bytef* next_in;
    uInt avail_in;
    uLong total_in;
    Bytef* next_out;
    uInt avail_out;
    uLong total_out;
    const char* msg;
    void* state;  // the decoded stream, owned by the shim
} z_stream;

typedef z_stream* z_streamp;

// windowBits as zlib takes them: 8..15 for a zlib stream, +16 for gzip, +32 for either.
int inflateInit2(z_streamp strm, int windowBits);
int inflate(z_streamp strm, int flush);
int inflateEnd(z_streamp strm);
uLong crc32(uLong crc, const Bytef* buf, uInt len);
uLong adler32(uLong adler, const Bytef* buf, uInt len);

#ifdef __cplusplus
}
#endif
