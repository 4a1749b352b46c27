// One Word document of a run: its package, relationships, styles, numbering and the blocks
// of its body, all as docreader's plain records.
#pragma once

#include "Arena.h"
#include "DocreaderService.h"
#include "Limits.h"
#include "Package.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace docreader {

// The style table behind DrStyles::lookup.
struct StyleIndex {
    std::unordered_map<std::string, DrStyle*> byId;
    // Empty styles handed out for ids the document does not define, one per id.
    std::unordered_map<std::string, DrStyle*> unknown;
    Arena* arena = nullptr;
};

// The numbering table behind DrNumbering::lookup.
struct NumberingIndex {
    std::map<int, DrNumberingEntry*> byId;
};

struct BodyBlock {
    DrBlock* block;
    // The block ends a section and the next section starts on a new page.
    bool newPageAfter;
};

// A copy of block, with everything it points to, made in arena: the last block of a
// document outlives the document's own records as the next document's previous block.
DrBlock* CopyBlock(const DrBlock* block, Arena& arena);

class Document {
public:
    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Opens and reads the whole document within `limits`; answers 0 or a DocreaderResult
    // code. The package stays open for picture extraction until ClosePackage.
    int Load(const std::string& path, const DrLimits& limits);
    void ClosePackage() { m_package.reset(); }
    // Frees the document's records, indexes and package once the layout is done with them.
    // The object itself, and so record()'s address, stays: a layout may tell documents apart
    // by it.
    void Release();
    const Package* package() const { return m_package.get(); }

    DrDocument* record() { return &m_record; }
    DrStyles* styles() { return &m_styles; }
    DrNumbering* numbering() { return &m_numbering; }
    const std::vector<BodyBlock>& blocks() const { return m_blocks; }
    DrRelationship* Relationship(const char* id);

    static DrStyle* FindStyle(DrStyles* styles, const char* id);
    static DrNumberingEntry* FindNumbering(DrNumbering* table, int numId);

    // The record-building steps, open for tests that feed XML directly (within the limits of
    // the last Load, or the default ones).
    int ReadRelationships(const std::string& xml);
    int ReadStyles(const std::string& xml);
    int ReadNumbering(const std::string& xml);
    int ReadBody(const std::string& xml);

private:
    DrLimits m_limits = kDefaultLimits;
    Arena m_arena;
    std::unique_ptr<Package> m_package;
    DrDocument m_record{};
    DrStyles m_styles{};
    DrNumbering m_numbering{};
    StyleIndex m_styleIndex;
    NumberingIndex m_numberingIndex;
    std::unordered_map<std::string, DrRelationship*> m_relationships;
    std::vector<BodyBlock> m_blocks;
    std::string m_defaultParagraphStyle;
    std::string m_mainFolder;
};

}  // namespace docreader
