#pragma once
// A 16 MiB corpus like a backup of documents and programs: half text files
// from /usr/share, half programs from /usr/bin, each folder walked in sorted
// path order so that every run on the same system codes the same bytes.

#include "common/bytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace talvo::bench {

inline constexpr std::size_t kCorpusSize = 16 << 20;
// No single file may fill a half on its own.
inline constexpr std::size_t kCorpusFileLimit = 256 << 10;

namespace corpus_detail {

inline std::vector<std::filesystem::path> SortedFiles(const std::filesystem::path &root, bool recursive)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    const auto keep = [&](const std::filesystem::directory_entry &entry) {
        if (entry.is_regular_file(error) && !entry.is_symlink(error))
            files.push_back(entry.path());
    };
    if (recursive) {
        const auto options = std::filesystem::directory_options::skip_permission_denied;
        for (std::filesystem::recursive_directory_iterator it(root, options, error), end; it != end;
             it.increment(error))
            keep(*it);
    } else {
        for (const auto &entry : std::filesystem::directory_iterator(root, error))
            keep(entry);
    }
    std::sort(files.begin(), files.end());
    return files;
}

inline Bytes Head(const std::filesystem::path &path, std::size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    Bytes content(limit);
    in.read(reinterpret_cast<char *>(content.data()), std::streamsize(limit));
    content.resize(std::size_t(in.gcount()));
    return content;
}

// Text has no control bytes below the tab; this leaves out compressed files.
inline bool IsText(const Bytes &content)
{
    return !content.empty() && std::none_of(content.begin(), content.end(), [](Byte b) { return b < 9; });
}

inline bool IsProgram(const Bytes &content)
{
    return content.size() > 4 && content[0] == 0x7F && content[1] == 'E' && content[2] == 'L' &&
           content[3] == 'F';
}

template <class Accept>
void Fill(Bytes &data, std::size_t upTo, const std::filesystem::path &root, bool recursive, Accept accept)
{
    for (const auto &path : SortedFiles(root, recursive)) {
        if (data.size() >= upTo)
            return;
        Bytes content = Head(path, std::min(kCorpusFileLimit, upTo - data.size()));
        if (accept(content))
            data.insert(data.end(), content.begin(), content.end());
    }
}

} // namespace corpus_detail

inline const Bytes &MixedCorpus()
{
    static const Bytes corpus = [] {
        Bytes data;
        corpus_detail::Fill(data, kCorpusSize / 2, "/usr/share", true, corpus_detail::IsText);
        corpus_detail::Fill(data, kCorpusSize, "/usr/bin", false, corpus_detail::IsProgram);
        constexpr std::string_view fallback = "fallback text when the files are missing\n";
        for (std::size_t i = 0; data.size() < kCorpusSize; ++i)
            data.push_back(Byte(fallback[i % fallback.size()]));
        return data;
    }();
    return corpus;
}

} // namespace talvo::bench
