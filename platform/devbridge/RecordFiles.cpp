/*
 * Turns one record tree into a file a user can open, and reads notes and contacts back from such
 * files. exportRecord chooses the format by type: a vCard, a note's plain text, a bookmark page,
 * or a listing of names and values for the other types. importRecords takes .txt notes and .vcf
 * contacts and gives an empty list for the rest. Contacts keep their phone and e-mail rows as
 * children in both directions.
 */
#include "RecordFiles.h"

#include "DataTypes.h"
#include "Text.h"

#include <sstream>

namespace devbridge {

namespace {

// The name must be one that keys::find knows, since the result is used without a check.
KeyId key(const char* name)
{
    return *keys::find(name);
}

// A line break becomes a backslash and 'n', which keeps each property on one line; "a;b" becomes
// "a\;b", so the ';' does not split a field.
std::string vcardEscape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == ',' || c == ';' || c == '\\')
            out.push_back('\\');
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out.push_back(c);
    }
    return out;
}

std::string vcardUnescape(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            // Both 'n' and 'N' stand for a line break; another escaped character stands for
            // itself.
            out.push_back(s[i] == 'n' || s[i] == 'N' ? '\n' : s[i]);
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

std::string htmlEscape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        // Quotes are escaped as well because bookmarkList puts the result inside an HREF
        // attribute.
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

// Falls back step by step: first and last name, then the company, then for example "Contact 12"
// from the key. The result is never empty, so the FN line and the file name built from it have
// text.
std::string contactName(const Record& r)
{
    std::string name = r.text(key("FIRST_NAME"));
    const std::string last = r.text(key("LAST_NAME"));
    if (!last.empty())
        name += (name.empty() ? "" : " ") + last;
    if (name.empty())
        name = r.text(key("COMPANY_NAME"));
    return name.empty() ? "Contact " + std::to_string(r.key) : name;
}

// Writes a folder as a heading followed by a nested list, and calls itself for the children one
// level deeper. A bookmark is a single link line.
void bookmarkList(const RecordTree& tree, std::string& out, int depth)
{
    const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
    const std::string name = htmlEscape(tree.record.text(key("A_NAME")));
    if (tree.record.container) {
        out += indent + "<DT><H3>" + name + "</H3>\n" + indent + "<DL><p>\n";
        for (const RecordTree& child : tree.children)
            bookmarkList(child, out, depth + 1);
        out += indent + "</DL><p>\n";
    } else {
        out += indent + "<DT><A HREF=\"" + htmlEscape(tree.record.text(key("URL"))) + "\">" + name + "</A>\n";
    }
}

void plainRecord(const RecordTree& tree, std::string& out, int depth)
{
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    if (!tree.record.kind.empty())
        out += indent + "[" + tree.record.kind + "]\n";
    for (const auto& [k, v] : tree.record.attrs) {
        // Files and raw bytes have no readable form in a text listing.
        if (v.kind == ValueKind::File || v.kind == ValueKind::Bytes || v.kind == ValueKind::None)
            continue;
        std::string text = v.kind == ValueKind::Text ? v.text : std::to_string(v.number);
        // Line breaks become spaces so that each attribute stays on one line.
        for (char& c : text)
            if (c == '\n')
                c = ' ';
        out += indent + keys::name(k) + ": " + text + "\n";
    }
    for (const RecordTree& child : tree.children)
        plainRecord(child, out, depth + 1);
}

} // namespace

RecordFile exportRecord(int type, const RecordTree& tree)
{
    const Record& r = tree.record;
    RecordFile file;
    if (type == DT_Contact) {
        std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
        // The order is last, first and middle name, then two empty parts: "N:Lovelace;Ada;;;"
        // without a middle name. The import reads parts 0 to 2 in this order.
        card += "N:" + vcardEscape(r.text(key("LAST_NAME"))) + ";" + vcardEscape(r.text(key("FIRST_NAME"))) + ";"
                + vcardEscape(r.text(key("MIDDLE_NAME"))) + ";;\r\n";
        card += "FN:" + vcardEscape(contactName(r)) + "\r\n";
        if (const std::string org = r.text(key("COMPANY_NAME")); !org.empty())
            card += "ORG:" + vcardEscape(org) + "\r\n";
        if (const std::string notes = r.text(key("NOTES")); !notes.empty())
            card += "NOTE:" + vcardEscape(notes) + "\r\n";
        for (const RecordTree& row : tree.children) {
            const std::string field = row.record.kind == "EMAIL_ADDRESS" ? "EMAIL"
                : row.record.kind == "PHONE_NUMBER"                      ? "TEL"
                                                                         : "";
            // Child rows other than phone numbers and e-mail addresses are left out of the card.
            if (field.empty())
                continue;
            std::string label = row.record.text(key("TYPE"));
            // With the label "home" this gives "TEL;TYPE=home:555"; without a label the TYPE
            // parameter is left out.
            card += field + (label.empty() ? "" : ";TYPE=" + label) + ":" + vcardEscape(row.record.text(key("VALUE")))
                + "\r\n";
        }
        card += "END:VCARD\r\n";
        file.name = safeFileName(contactName(r)) + ".vcf";
        file.bytes = card;
    } else if (type == DT_Note) {
        std::string subject = r.text(key("SUBJECT"));
        file.name = safeFileName(subject.empty() ? "Note " + std::to_string(r.key) : subject) + ".txt";
        file.bytes = r.text(key("CONTENT"));
    } else if (type == DT_SafariBookmark) {
        file.name = safeFileName(r.text(key("A_NAME"))) + ".html";
        file.bytes = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                     "charset=UTF-8\">\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n";
        // Depth 1, because the entries sit inside the outer list opened just above.
        bookmarkList(tree, file.bytes, 1);
        file.bytes += "</DL><p>\n";
    } else {
        // The first non-empty text of the four names the file; without one it is the type's folder
        // name and the key.
        std::string title = r.text(key("A_NAME"));
        if (title.empty())
            title = r.text(key("IDENTIFIER"));
        if (title.empty())
            title = r.text(key("SUMMARY"));
        if (title.empty())
            title = r.text(key("TITLE"));
        file.name = safeFileName(title.empty() ? typeFolder(type) + " " + std::to_string(r.key) : title) + ".txt";
        plainRecord(tree, file.bytes, 0);
    }
    return file;
}

// The new records carry no key or parent: both stay 0, and rows hang on their contact only through
// children.
std::vector<RecordTree> importRecords(int type, const std::string& fileName, const std::string& bytes)
{
    std::vector<RecordTree> out;
    const std::string ext = extensionOf(fileName);
    if (type == DT_Note && ext == "txt") {
        RecordTree note;
        // Without a line break find gives npos, and the whole text is the subject.
        std::string subject = bytes.substr(0, bytes.find('\n'));
        // The size test counts bytes but the cut counts wide characters, so no UTF-8 sequence is
        // split. A subject of 40 two-byte characters is 80 bytes long, enters here and is kept
        // whole.
        if (subject.size() > 60)
            subject = toUtf8(fromUtf8(subject).substr(0, 60));
        if (subject.empty()) {
            // Takes off ".txt", which the extension test above has made sure of.
            subject = fileName.substr(0, fileName.size() - 4);
        }
        note.record.set(key("SUBJECT"), Value::utf8(subject));
        note.record.set(key("CONTENT"), Value::utf8(bytes));
        note.record.set(key("DATE_CREATED"), Value::int64(0));
        out.push_back(std::move(note));
    } else if (type == DT_Contact && ext == "vcf") {
        std::istringstream in(bytes);
        std::string line;
        // Points into out, which grows only at a BEGIN line, where the pointer is set again at
        // once. Null means outside a card, and lines there are ignored.
        RecordTree* current = nullptr;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            std::string field = line.substr(0, colon);
            const std::string value = line.substr(colon + 1);
            std::string param;
            // "TEL;TYPE=home" splits into the field "TEL" and the parameters "TYPE=home".
            if (const std::size_t semi = field.find(';'); semi != std::string::npos) {
                param = field.substr(semi + 1);
                field = field.substr(0, semi);
            }
            for (char& c : field)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (field == "BEGIN" && value == "VCARD") {
                out.emplace_back();
                current = &out.back();
            } else if (!current) {
                continue;
            } else if (field == "END") {
                current = nullptr;
            } else if (field == "N") {
                std::vector<std::string> parts;
                std::size_t start = 0;
                // Runs one step past the end to store the last part. A ';' after a backslash
                // belongs to the text and does not split; the parts are unescaped only once they
                // are cut.
                for (std::size_t i = 0; i <= value.size(); ++i) {
                    if (i == value.size() || (value[i] == ';' && (i == 0 || value[i - 1] != '\\'))) {
                        parts.push_back(vcardUnescape(value.substr(start, i - start)));
                        start = i + 1;
                    }
                }
                // Makes parts[0] to parts[2] valid for a short N line and drops anything after the
                // middle name.
                parts.resize(3);
                current->record.set(key("LAST_NAME"), Value::utf8(parts[0]));
                current->record.set(key("FIRST_NAME"), Value::utf8(parts[1]));
                if (!parts[2].empty())
                    current->record.set(key("MIDDLE_NAME"), Value::utf8(parts[2]));
            } else if (field == "FN" && current->record.text(key("FIRST_NAME")).empty()
                       && current->record.text(key("LAST_NAME")).empty()) {
                // FN is only used while no first or last name is set, and goes whole into the
                // first name. An N line that comes later replaces it.
                current->record.set(key("FIRST_NAME"), Value::utf8(vcardUnescape(value)));
            } else if (field == "ORG") {
                current->record.set(key("COMPANY_NAME"), Value::utf8(vcardUnescape(value)));
            } else if (field == "NOTE") {
                current->record.set(key("NOTES"), Value::utf8(vcardUnescape(value)));
            } else if (field == "TEL" || field == "EMAIL") {
                RecordTree row;
                row.record.kind = field == "TEL" ? "PHONE_NUMBER" : "EMAIL_ADDRESS";
                std::string label = "other";
                if (const std::size_t t = param.find("TYPE="); t != std::string::npos) {
                    // Takes the first type only: "TYPE=HOME,VOICE" gives "home". With no separator
                    // the length is huge, and substr stops at the end of the text.
                    label = param.substr(t + 5, param.find_first_of(";,", t + 5) - (t + 5));
                    for (char& c : label)
                        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
                row.record.set(key("TYPE"), Value::utf8(label));
                row.record.set(key("VALUE"), Value::utf8(vcardUnescape(value)));
                current->children.push_back(std::move(row));
            }
        }
        // Takes off cards at the end that brought neither a field nor a row.
        while (!out.empty() && out.back().record.attrs.empty() && out.back().children.empty())
            out.pop_back();
    }
    return out;
}

} // namespace devbridge
