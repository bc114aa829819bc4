# Writes a C++ file that holds the bytes of a font file as an array, with a function that
# returns them: cmake -DINPUT=<font> -DOUTPUT=<cpp> -DFUNCTION=<name> -P embed_font.cmake
file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" hex_length)
math(EXPR size "${hex_length} / 2")
# Sixteen bytes a line (CMake's expressions know no counted repeats).
string(REPEAT "[0-9a-f]" 32 line_of_digits)
string(REGEX REPLACE "(${line_of_digits})" "\\1\n" bytes "${bytes}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REPLACE "\n" "\n    " bytes "${bytes}")
get_filename_component(font_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.new" "// Made at build time from ${font_name}; do not edit.
#include \"gfx/embedded_fonts.h\"

namespace gfx {

namespace {

const unsigned char k_bytes[${size}] = {
    ${bytes}
};

}  // namespace

std::span<const unsigned char> ${FUNCTION}() {
    return k_bytes;
}

}  // namespace gfx
")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
