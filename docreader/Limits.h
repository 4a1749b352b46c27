// The reading limits (DrLimits): their values, and the ones a run takes when it starts.
#pragma once

#include "DocreaderService.h"

namespace docreader {

// - A part that would inflate past 64 MB is a zip bomb.
// - Every element becomes a parse node and up to a few records, whether or not the layout
//   ever reaches it; past 2,000,000, a part holds far more than a document can lay out
//   (8191 pages), so it is refused before anything is built from it.
// - 128 MB of pictures a document keeps a package of compressed zeros from filling the
//   disk. Pictures are stored compressed, so this is more than docmill keeps decoded of
//   one PDF's pictures (256 MB) for any real document.
constexpr DrLimits kDefaultLimits = {64ull << 20, 2000000, 128ull << 20};

// The limits in force now (GetWord2Limits).
DrLimits CurrentLimits();

}  // namespace docreader
