file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" len)
math(EXPR size "${len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUT}" "#include \"vcl/Resources.h\"\n"
  "namespace {\n"
  "const unsigned char kData[] = {${bytes} 0};\n"
  "const TResourceRegistration kRegistration(\"${NAME}\", kData, ${size});\n"
  "}  // namespace\n")
