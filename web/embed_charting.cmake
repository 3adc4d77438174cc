# Puts the charting library's script and style into the page's shell, with
# its licence, and the third-party notices into the page's licence section,
# so the built page needs nothing beside itself. Run as
# cmake -DSHELL=... -DSCRIPT=... -DSTYLE=... -DLICENSE=... -DNOTICE=... -DOUTPUT=... -P embed_charting.cmake
file(READ "${SHELL}" shell)
file(READ "${LICENSE}" license)
file(READ "${SCRIPT}" script)
file(READ "${STYLE}" style)
file(READ "${NOTICE}" notice)
string(REPLACE "&" "&amp;" notice "${notice}")
string(REPLACE "<" "&lt;" notice "${notice}")
string(REPLACE ">" "&gt;" notice "${notice}")
string(REPLACE "<!-- notices -->" "${notice}" shell "${shell}")
string(REPLACE "/* charting style */" "${style}" shell "${shell}")
string(REPLACE "<!-- charting script -->" "<script>\n/*\n${license}*/\n${script}\n</script>" shell "${shell}")
file(WRITE "${OUTPUT}" "${shell}")
