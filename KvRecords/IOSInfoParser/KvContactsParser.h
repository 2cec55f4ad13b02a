#pragma once

// CKvContactsParser: a device's contacts as one page, "contact.html", with
// their pictures in the page's Image folder, and the reading of such pages
// (and of the sibling product's) back into contact records.

#include "IOSInfoParser/IOSInfoParser.h"

enum ContactsParserStatus : uint32_t
{
    ContactsNothingFound = exportStatus(757, ExportNothingFound),
    ContactsUnreadable = exportStatus(762, ExportReadFailed),
    ContactsHeadNotWritten = exportStatus(841, ExportWriteFailed),
    ContactsStopped = exportStatus(848, ExportStopped),
    ContactsPictureNotWritten = exportStatus(905, ExportWriteFailed),
    ContactsBlockNotWritten = exportStatus(929, ExportWriteFailed),
    ContactsTailNotWritten = exportStatus(946, ExportWriteFailed),
};

// Whether a reader loads the contacts' pictures; counting needs none.
enum class ContactPhotos
{
    Load,
    Skip
};

class CKvContactsParser : public CKvIOSInfoParser
{
public:
    CKvContactsParser();

    // Adds the contacts of the page at path, with their detail records, to
    // maps (never emptied first). A picture is read only from a plain file
    // of the page's own Image folder of at most MaxContactPhotoBytes.
    // 0, ContactsUnreadable, or ContactsNothingFound when maps.contacts is
    // empty after.
    uint32_t ParserContacts(const std::wstring& path, ContactMaps& maps, TaskProgressBlock* progress,
                            ContactPhotos photos = ContactPhotos::Load);
    // The same for the page already read from path (one that could not be
    // read is ContactsUnreadable), parsing it only when it was not yet.
    uint32_t ParserContacts(const std::wstring& path, kvrecords::html::HtmlPage& page, ContactMaps& maps,
                            TaskProgressBlock* progress, ContactPhotos photos = ContactPhotos::Load);

    // Writes folder/contact.html (replacing an older page) with the
    // pictures in its Image folder; title comes before "Contacts" in the
    // heading. A contact whose own picture cannot be written is left out
    // and reported failed (ContactsPictureNotWritten); the others go on. 0 or the last failure
    // of ContactsParserStatus; failedRecords() lists the contacts left out.
    uint32_t ExportContacts(const std::wstring& folder, const std::wstring& title, const ContactMaps& maps,
                            TaskProgressBlock* progress);

    std::string getHtmlHead(const std::string& heading) const override;
    std::string getHtmlTail() const override;

    // "first last", or first alone when there is no last name.
    static std::wstring displayName(const Contacts_ContactRecord& contact);

private:
    class PageReader;
    struct Details;

    // The contact's block; nothing when its own picture could not be
    // written beside the page.
    std::optional<std::string> contactBlock(const Contacts_ContactRecord& contact, const Details& details);
    // The page's reference to the contact's picture, written to the Image
    // folder first: its own (nothing when it could not be written), or the
    // shared default one.
    std::optional<std::string> photoReference(const Contacts_ContactRecord& contact);

    CKvEventLock m_lock;
    // Reading: the folder of the page. Writing: the export's Image folder.
    std::string m_folder;
    // Reading: the page names the sibling product.
    bool m_siblingPage = false;
    bool m_defaultPhotoCopied = false;
};
