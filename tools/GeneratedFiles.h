#pragma once
// Writing the files of the build-time generators.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace GeneratedFiles
{
// Writes only when the text differs, so that an unchanged table rebuilds
// nothing. False, with a message on stderr, when the file cannot be written.
inline bool WriteIfChanged (const std::filesystem::path& path, const std::string& text)
{
    {
        std::ifstream in (path, std::ios::binary);
        if (in)
        {
            std::stringstream old;
            old << in.rdbuf();
            if (old.str() == text)
                return true;
        }
    }
    std::filesystem::create_directories (path.parent_path());
    std::ofstream out (path, std::ios::binary);
    out << text;
    if (out.good())
        return true;
    std::cerr << "cannot write " << path.string() << "\n";
    return false;
}
} // namespace GeneratedFiles
