#pragma once

// A private installation for one test: the program folder <tmp>/program-N/bin
// with res in its parent, as installed, and a data folder of its own.
// programDir() and dataDir() answer them while the object lives. Empty, or
// with the shipped config.ini and style sheet; translation catalogues of the
// build are added by language code.

#include <QByteArray>
#include <QString>
#include <ostream>
#include <string>

class ProgramFolder
{
public:
    enum class Contents
    {
        Empty,
        Shipped
    };

    explicit ProgramFolder(Contents contents = Contents::Empty);
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    QString bin() const { return m_bin; }
    QString root() const { return m_root; }

    // Writes a file relative to the program folder ("../res/..." reaches res).
    void write(const QString& relativePath, const QByteArray& bytes) const;
    // Makes a library or program of the suite's bin folder appear in this one.
    void addSuiteFile(const std::string& fileName) const;
    // Copies a file of the suite's bin folder to the same relative path here
    // ("../res/..." reaches res); a copy, so that a test may change it.
    void copySuiteFile(const std::string& relativePath) const;

    // language/ catalogues of the build: Qt's own (with the module catalogues
    // it loads), the program's, or both.
    void addQtCatalogue(const QString& code) const;
    void addProgramCatalogue(const QString& code) const;
    void addLanguage(const QString& code) const;

private:
    QString m_root;
    QString m_bin;
    QByteArray m_previousDataDir;
};

// Whether a library of that file name is loaded in this process. Libraries
// with C++ statics stay loaded once used, so "missing library" tests need a
// process of their own (as CTest gives them).
bool isLibraryResident(const char* fileName);

// Whole contents of a file; empty when missing.
QByteArray readAll(const QString& path);

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
