// The text of a PDF file's pages, through the system's PDF library.
#pragma once

#include <string>

class DocumentUserInterface;

// Appends the UTF-8 text of every page to text. False after an alert: the file cannot be read,
// is no PDF, or holds no text.
bool ReadPDFText(const std::string& path, std::string& text, DocumentUserInterface& ui);
