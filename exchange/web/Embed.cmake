# Builds the web page's parts into the program: run at build time as
#   cmake -DWEB_DIR=<this folder> -DOUTPUT=<file.cpp> -P Embed.cmake
# The page template, the style and the script (timeline.js and viewer.js inside
# one function, so that the page gets no globals) become byte arrays that
# WebViewerAssets.h declares.
foreach(part page.html viewer.css timeline.js viewer.js)
    file(READ "${WEB_DIR}/${part}" text_${part})
endforeach()

set(script "(function () {\n\"use strict\";\n${text_timeline.js}\n${text_viewer.js}})();\n")
set(style "${text_viewer.css}")

# The parts go into the page as they are: nothing in them may end their element
# or open a comment there.
string(TOLOWER "${script}" lower_script)
string(TOLOWER "${style}" lower_style)
foreach(bad "</script" "<!--" "<script")
    string(FIND "${lower_script}" "${bad}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "the viewer's script holds \"${bad}\", which would end or change its element")
    endif()
endforeach()
string(FIND "${lower_style}" "</style" at)
if(NOT at EQUAL -1)
    message(FATAL_ERROR "the viewer's style holds \"</style\"")
endif()
foreach(marker @POLICY@ @STYLE@ @DATA@ @SCRIPT@)
    string(FIND "${text_page.html}" "${marker}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "page.html has no ${marker}")
    endif()
endforeach()

function(byte_array name text out)
    string(HEX "${text}" hex)
    string(LENGTH "${text}" size)
    string(REGEX REPLACE "(..)" "'\\\\x\\1'," hex "${hex}")
    # A line of bytes for each line of the file.
    string(REPLACE "'\\x0a'," "'\\x0a',\n    " hex "${hex}")
    set(${out} "const char ${name}[] = {\n    ${hex}};\nconstexpr qsizetype ${name}Size = ${size};\n" PARENT_SCOPE)
endfunction()

byte_array(kPage "${text_page.html}" page_array)
byte_array(kStyle "${style}" style_array)
byte_array(kScript "${script}" script_array)

file(WRITE "${OUTPUT}.new" "// Made at build time from exchange/web/ by Embed.cmake: do not edit.
#include \"exchange/WebViewerAssets.h\"

namespace {
${page_array}${style_array}${script_array}}  // namespace

QByteArrayView WebPageTemplate() {
    return QByteArrayView(kPage, kPageSize);
}
QByteArrayView WebViewerStyle() {
    return QByteArrayView(kStyle, kStyleSize);
}
QByteArrayView WebViewerScript() {
    return QByteArrayView(kScript, kScriptSize);
}
")
# An unchanged file keeps its time, so nothing that uses it is built again.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
