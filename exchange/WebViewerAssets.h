#pragma once

#include <QByteArrayView>

// The web page's parts as exchange/web/ holds them, built into the program by
// web/Embed.cmake: the page with its places for the policy, the style, the
// data and the script marked @POLICY@, @STYLE@, @DATA@ and @SCRIPT@; the
// style; the script (timeline.js and viewer.js in one function).
QByteArrayView WebPageTemplate();
QByteArrayView WebViewerStyle();
QByteArrayView WebViewerScript();
