/*
 * Writes record trees as plain text files, and builds note and contact trees from text and vCard
 * files. Export chooses a title for the file name, then walks the tree depth first with deeper
 * indentation at each level. Import picks its parser by category and file extension together, and
 * any other pairing gives an empty list. New notes get their dates from the same function that
 * stamps edited ones.
 */
#include "RecordFiles.h"

#include "DataTypes.h"
#include "Text.h"

#include <ctime>
#include <sstream>

namespace devbridge {

namespace {

KeyId key(const char* name)
{
    // The result is dereferenced unchecked, so the name must be in the key vocabulary.
    return *keys::find(name);
}

std::string vcardUnescape(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            // Both \n and \N become a line end; other escaped characters, such as "\," or "\;",
            // stand for themselves.
            out.push_back(s[i] == 'n' || s[i] == 'N' ? '\n' : s[i]);
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

void plainRecord(const RecordTree& tree, std::string& out, int depth)
{
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    if (!tree.record.kind.empty())
        out += indent + "[" + tree.record.kind + "]\n";
    // Extras are not written, only vocabulary attributes.
    for (const auto& [k, v] : tree.record.attrs) {
        if (v.kind == ValueKind::File || v.kind == ValueKind::Bytes || v.kind == ValueKind::None)
            continue;
        std::string text = v.kind == ValueKind::Text ? v.text : std::to_string(v.number);
        // Line ends become spaces so that each attribute stays on one line.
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
    // The first non-empty of four attributes names the file. If none has text, the type's folder
    // name and the key do, so key 7 gives the folder name followed by " 7".
    std::string title = r.text(key("A_NAME"));
    if (title.empty())
        title = r.text(key("IDENTIFIER"));
    if (title.empty())
        title = r.text(key("SUMMARY"));
    if (title.empty())
        title = r.text(key("TITLE"));
    RecordFile file;
    file.name = safeFileName(title.empty() ? typeFolder(type) + " " + std::to_string(r.key) : title) + ".txt";
    plainRecord(tree, file.bytes, 0);
    return file;
}

void stampNoteTimes(int type, Record& record, bool made)
{
    if (type != DT_Note)
        return;
    const Value now = Value::int64(std::time(nullptr));
    const KeyId created = key("DATE_CREATED");
    const KeyId modified = key("DATE_MODIFIED");
    const auto unset = [&](KeyId k) {
        const Value* value = record.find(k);
        // A stored date of 0 counts as missing.
        return !value || value->number == 0;
    };
    if (made && unset(created))
        record.set(created, now);
    // An edit overwrites the modified date each time; a new note keeps one it brought along. The
    // created date is filled only for new notes.
    if (!made || unset(modified))
        record.set(modified, now);
}

std::vector<RecordTree> importRecords(int type, const std::string& fileName, const std::string& bytes)
{
    std::vector<RecordTree> out;
    const std::string ext = extensionOf(fileName);
    if (type == DT_Note && ext == "txt") {
        RecordTree note;
        std::string subject = bytes.substr(0, bytes.find('\n'));
        // The test counts bytes but the cut is made on decoded text, since cutting bytes could
        // split a multi-byte character. A line of 35 two-byte letters has 70 bytes, enters here
        // and stays whole.
        if (subject.size() > 60)
            subject = toUtf8(fromUtf8(subject).substr(0, 60));
        if (subject.empty()) {
            // The extension is known to be "txt", so the last four characters are the dot and the
            // extension: "list.txt" gives "list".
            subject = fileName.substr(0, fileName.size() - 4);
        }
        note.record.set(key("SUBJECT"), Value::utf8(subject));
        note.record.set(key("CONTENT"), Value::utf8(bytes));
        stampNoteTimes(type, note.record, true);
        out.push_back(std::move(note));
    } else if (type == DT_Contact && ext == "vcf") {
        std::istringstream in(bytes);
        std::string line;
        // Points into out, which may move its elements when it grows. That is harmless because out
        // grows only at BEGIN, where the pointer is set anew.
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
            // "TEL;TYPE=cell:123" splits into field "TEL", param "TYPE=cell" and value "123".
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
                for (std::size_t i = 0; i <= value.size(); ++i) {
                    // Splits at semicolons without a backslash before them; the step at i ==
                    // value.size() closes the last part.
                    if (i == value.size() || (value[i] == ';' && (i == 0 || value[i - 1] != '\\'))) {
                        parts.push_back(vcardUnescape(value.substr(start, i - start)));
                        start = i + 1;
                    }
                }
                // Pads a short name with empty parts, so the three reads below stay in range, and
                // drops anything after the third.
                parts.resize(3);
                current->record.set(key("LAST_NAME"), Value::utf8(parts[0]));
                current->record.set(key("FIRST_NAME"), Value::utf8(parts[1]));
                if (!parts[2].empty())
                    current->record.set(key("MIDDLE_NAME"), Value::utf8(parts[2]));
            } else if (field == "FN" && current->record.text(key("FIRST_NAME")).empty()
                       && current->record.text(key("LAST_NAME")).empty()) {
                // Used only while both names are empty; an N line that comes later overwrites it.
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
                    // Ends at the first separator, so "TYPE=HOME,VOICE" gives "home". With no
                    // separator the huge length is clamped by substr to the rest of param.
                    label = param.substr(t + 5, param.find_first_of(";,", t + 5) - (t + 5));
                    for (char& c : label)
                        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
                row.record.set(key("TYPE"), Value::utf8(label));
                row.record.set(key("VALUE"), Value::utf8(vcardUnescape(value)));
                current->children.push_back(std::move(row));
            }
        }
        // Removes empty cards from the end, so a file with nothing but empty cards returns an
        // empty list.
        while (!out.empty() && out.back().record.attrs.empty() && out.back().children.empty())
            out.pop_back();
    }
    return out;
}

} // namespace devbridge
