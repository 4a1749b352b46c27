// The page options and narrow texts one converter record is filled from: the settings
// that the textmill, pagesmith and docmill records share.
#pragma once

#include <string>

#include <wx/string.h>

#include "PageOption.h"

// A record points into these texts, so they must outlive the convert call that reads them.
struct RecordTexts {
    // The page options of the current run (those stored when it started) and the texts
    // made from them.
    explicit RecordTexts(const wxString& title);

    // Fail code of a record whose set password cannot be carried: docmill's argument
    // error, the code a Word row has always failed with for it, in every mode alike.
    static const int kPasswordNotCarried;
    // Fail code of a page whose margins leave text no room (CheckPageRoom): docmill's own
    // answer for such a page, in every mode that lays text out between the margins.
    static const int kNoTextRoom;

    // For the converters that lay text out between the margins; a picture takes the whole
    // page when they leave it none. 0 when the page leaves text room. Else kNoTextRoom, and
    // the user is told which margins to change and that the output `outputName` (without
    // its extension) was not written, in one box with the run's others of the kind.
    [[nodiscard]] int CheckTextRoom(const wxString& outputName) const;

    // Fills the fields that both records name alike: author, creator and producer (both
    // the product display name, one buffer), title, the three permissions, page size.
    // 0, or kPasswordNotCarried with the record left as it was: a password that would not
    // reach the converter as typed would protect the PDF with another one.
    template <typename Record>
    [[nodiscard]] int FillShared(Record& record) const
    {
        if (!passwordsWhole)
            return kPasswordNotCarried;
        record.author = author.c_str();
        record.creator = creator.c_str();
        record.producer = creator.c_str();
        record.title = title.c_str();
        record.allowCopy = option.copy;
        record.allowPrint = option.print;
        record.allowEdit = option.edit;
        record.pageHeight = option.height;
        record.pageWidth = option.width;
        return 0;
    }

    // Every settings field of a record shaped like pagesmith's (textmill's is too): the
    // shared ones, both passwords (empty when none is set) and the four margins. 0, or
    // kPasswordNotCarried as FillShared.
    template <typename Record>
    [[nodiscard]] int FillAll(Record& record) const
    {
        if (const int code = FillShared(record))
            return code;
        record.ownerPassword = owner.c_str();
        record.userPassword = user.c_str();
        record.marginLeft = option.left;
        record.marginTop = option.up;
        record.marginRight = option.right;
        record.marginBottom = option.down;
        return 0;
    }

    PageOption option;
    std::string author;
    std::string creator;
    std::string title;
    std::string owner;
    std::string user;
    // False when a password that is set has characters UTF-8 cannot carry: its narrow
    // text is not the password the user typed.
    bool passwordsWhole = true;
};
