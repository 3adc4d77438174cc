# Puts the charting library's script and style into the page's shell, so the
# built page needs nothing beside itself. Run as
# cmake -DSHELL=... -DSCRIPT=... -DSTYLE=... -DOUTPUT=... -P embed_charting.cmake
file(READ "${SHELL}" shell)
file(READ "${SCRIPT}" script)
file(READ "${STYLE}" style)
string(REPLACE "/* charting style */" "${style}" shell "${shell}")
string(REPLACE "<!-- charting script -->" "<script>\n${script}\n</script>" shell "${shell}")
file(WRITE "${OUTPUT}" "${shell}")
