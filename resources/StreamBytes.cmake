# Writes the embedded streams as C arrays, with the byte count that
# EmbeddedStreams.S gives each on Linux:
#   cmake -DOUTPUT=file.c -DSTREAMS=a.jpg;b.jpg -DSYMBOLS=nameA;nameB -P StreamBytes.cmake
set(text "/* Generated from the JPEG streams by resources/StreamBytes.cmake. */\n#include <stdint.h>\n")
foreach(stream symbol IN ZIP_LISTS STREAMS SYMBOLS)
  file(READ ${stream} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes
                       "${bytes}")
  string(APPEND text "const unsigned char ${symbol}[${size}] = {\n${bytes}};\n"
         "const uint32_t ${symbol}Size = ${size};\n")
endforeach()
file(WRITE ${OUTPUT} "${text}")
