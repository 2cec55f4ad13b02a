#pragma once

// Small text and file helpers.

#include <string>

// The low 32 bits of a file's size; 0 for null, "." and ".." and for a file
// that cannot be opened, except 25 when access is denied (so 25 is ambiguous).
int fileSizeByName(const char* path);

// Upper-case copy of length bytes; empty unless 1 <= length <= 1024.
std::string toUpperCopy(const char* text, int length);

// Replaces "&nbs;" by " ", drops "<div>", and turns "</div>" and "<br>" into
// CR LF, in that order. Returns 0.
int replaceHtmlMarkup(std::string& text);

// Decodes at most length characters of Base64 text (no line breaks). The
// decoded size is returned and stored through decodedLength; out, when
// given, must hold length * 3 / 4 bytes. Invalid text decodes to 0 bytes.
int base64Decode(const char* text, int length, unsigned char* out, int* decodedLength);
// Encodes data as Base64 without line breaks. out, when given, receives the
// whole encoding and a terminating NUL, so it must hold 4 * ((length + 2) / 3) + 1
// bytes. Returns the encoded length, or 0 without encodedLength.
int base64Encode(const unsigned char* data, int length, char* out, int* encodedLength);
