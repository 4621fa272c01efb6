#pragma once

#include <QString>

#include <utility>

namespace korvalen {

// Path services. Paths stored in project and documentation files may come from
// the Windows program: there "\" separates folders, a value that starts with
// "/" or "\\" or holds a drive colon is absolute, and names are often stored in
// lower case. Reading such a value turns "\" into "/" and, when the exact path
// does not exist, looks it up part by part without regard to letter case.
// Paths written back are relative with "/" and the real letter case.

// "\" turned into "/".
QString NormalizeSeparators(const QString& path);
// A stored value that stands on its own: starts with "/" or "\\", or holds a
// drive colon ("c:\data").
bool IsAbsoluteStored(const QString& path);

// (folder with its trailing separator, file name); folder "" without separator.
std::pair<QString, QString> SplitPath(const QString& path);
// The path up to and including the last "." of its file name, then ext; a name
// without "." gets ext appended directly ("name" + "zjk" = "namezjk").
QString ChangeExtension(const QString& path, const QString& ext);
// The text after the last "." of the file name, "" without one.
QString GetExtension(const QString& path);
// The path with "/" appended unless it already ends in "/" or "\" ("" stays "").
QString AddSeparator(const QString& path);

// Absolute, with "." and ".." parts removed; "" for "".
QString FullPath(const QString& path);
// On this system: the full path when it exists, else "".
QString ShortPath(const QString& path);
// The full path with every existing part in its real letter case; parts that
// are not found are kept as given.
QString LongPath(const QString& path);
// Network shares have no drive letters here: the path in canonical form.
QString ResolveUNC(const QString& path);

// The real path of `path` found without regard to letter case, part by part;
// "" when some part does not exist. An existing exact path is returned as is.
QString FindPathIgnoringCase(const QString& path);

// A stored path resolved against the folder `base`: absolute values are
// returned with "/" separators; relative ones are joined to base and cleaned.
// When that path does not exist, the same path found without regard to case
// is returned if there is one.
QString ResolvePath(const QString& base, const QString& path);
// `target` written relative to the folder `base` with "/" and the real letter
// case ("../../Data/x.pjk"); just the file name for a target in base itself.
// "" for an empty target.
QString RelativePath(const QString& base, const QString& target);

// True when the path names an existing file or folder.
bool FileExists(const QString& path);
// The temporary folder (or the program's folder when there is none), ending
// in "/".
QString TempFolder();
// Deletes the files and folders (with their contents) that match a pattern
// whose file-name part may hold wildcards ("/tmp/x/*.*"). Refuses an empty
// pattern and one whose folder is the root. True when nothing failed.
bool DeleteFiles(const QString& pattern);

}  // namespace korvalen
