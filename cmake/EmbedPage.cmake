# cmake -DWEB_DIR=web -DOUTPUT=WebPageData.cc -P EmbedPage.cmake
# Makes the one page the web view serves: index.html with page.css, and
# font.js, protocol.js, raster.js, view.js and page.js, put in place of its
# two marker lines, written as the bytes of webPage (src/web/WebPage.h).

file(READ ${WEB_DIR}/index.html page)
file(READ ${WEB_DIR}/page.css style)
# The page's script: its units in the order each needs the ones before.
set(script "")
foreach(unit font protocol raster view page)
  file(READ ${WEB_DIR}/${unit}.js text)
  string(APPEND script "${text}")
endforeach()
string(FIND "${page}" "/* PAGE_CSS */" at_style)
string(FIND "${page}" "/* PAGE_JS */" at_script)
if(at_style EQUAL -1 OR at_script EQUAL -1)
  message(FATAL_ERROR "web/index.html lacks the /* PAGE_CSS */ or /* PAGE_JS */ marker")
endif()
string(REPLACE "/* PAGE_CSS */" "${style}" page "${page}")
string(REPLACE "/* PAGE_JS */" "${script}" page "${page}")

# Hex through a file: string(HEX) keeps every byte, semicolons included.
get_filename_component(out_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
file(WRITE ${OUTPUT}.html "${page}")
file(READ ${OUTPUT}.html hex HEX)
file(REMOVE ${OUTPUT}.html)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)"
       "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp
     "// Generated from web/ by cmake/EmbedPage.cmake: do not edit.\n"
     "#include \"web/WebPage.h\"\n\n"
     "namespace tessarel {\n\n"
     "static const unsigned char pageBytes[${size}] = {\n${bytes}};\n"
     "const unsigned char* const webPage = pageBytes;\n"
     "const unsigned long webPageSize = ${size};\n\n"
     "}  // namespace tessarel\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
