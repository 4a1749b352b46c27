// Reads a book's HTML-like markup and hands its flow to a PageWriter: block elements start
// paragraphs, h1-h6 headings, b/strong and i/em styles, br line breaks, mbp:pagebreak page
// breaks, ul/ol/li list items with their bullets and numbers, table/tr/td/th tables, img
// pictures (and the SVG image of a KF8 cover). Unknown elements keep their text; head, style
// and script do not.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ebookrender {

class PageWriter;

// Draws the picture an img element names by its src attributes (a rebuilt link may stand
// beside the book's own) or its recindex attribute (empty when absent).
using PictureSink = std::function<void(const std::vector<std::string>& sources, const std::string& recindex)>;

// One pass over the markup; its length bounds the work, whatever the markup holds.
void ReadMarkup(const std::u32string& markup, PageWriter& writer, const PictureSink& pictures);

// Plain text (a PalmDOC book): every line is a paragraph.
void ReadPlainText(const std::u32string& text, PageWriter& writer);

}  // namespace ebookrender
