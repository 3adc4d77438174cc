# Puts the charting library's script and style into the page's shell, with
# its licence, so the built page needs nothing beside itself. Run as
# cmake -DSHELL=... -DSCRIPT=... -DSTYLE=... -DLICENSE=... -DOUTPUT=... -P embed_charting.cmake
file(READ "${SHELL}" shell)
file(READ "${LICENSE}" license)
file(READ "${SCRIPT}" script)
file(READ "${STYLE}" style)
string(REPLACE "/* charting style */" "${style}" shell "${shell}")
string(REPLACE "<!-- charting script -->" "<script>\n/*\n${license}*/\n${script}\n</script>" shell "${shell}")
file(WRITE "${OUTPUT}" "${shell}")
