// Saving a file whole: the hosts' way to replace a file's content.
#pragma once

#include <string>

// Replaces the content of fileName with bytes, or leaves the file as it was
// and raises EFCreateError naming fileName. The bytes go first to a new
// temporary file in fileName's directory, created exclusively under a name
// nobody else chose (a file or link already there is never opened, so a
// link planted in a directory others can write to redirects nothing), and
// that file is then renamed over fileName. A failed save removes it.
void SaveFileReplacing(const std::string& fileName, const std::string& bytes);
