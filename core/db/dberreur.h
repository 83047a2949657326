#pragma once

#include <QString>
#include <stdexcept>

// A database error as the rest of the program sees it: its nature (what the
// program tests), the engine's own result code when the engine raised it
// (what the messages of a failed open or copy read), and a text. The two are
// kept apart: the engine's codes and the numbers the program has always
// used overlap once cut down to a byte, so one is never read as the other.
struct DbError : std::runtime_error {
    // The errors the program tells apart. Each one's value is the number
    // the error box shows for it, the one the cellar code has always used.
    enum class Nature : int {
        Autre = 0,                       // none of these: the engine's code (if any) and the text tell it
        PasEnEdition = 3020,             // Update without AddNew or Edit
        PasEnregistrementCourant = 3021, // move on an empty set or past its end
        ValeurEnDouble = 3022,           // a unique index refused a duplicate
        ObjetLectureSeule = 3027,        // record set that cannot be updated
        CheminInvalide = 3044,           // no path to open the database at
        TableIntrouvable = 3078,         // no table of that name
        EnregistrementSupprime = 3167,   // the current row was deleted
        ChampInconnu = 3265,             // no field of that name
        PasUneCave = 3343,               // a database without the cellar's base tables
        ChampExisteDeja = 3380,          // the column to add is already there
        ObjetInvalide = 3420,            // the database or the record set is closed
    };

    // An error of that nature; codeMoteur is SQLite's extended result code
    // when the engine raised it (a duplicate refused by a unique index is
    // ValeurEnDouble with SQLITE_CONSTRAINT_UNIQUE), 0 otherwise.
    DbError(Nature nature, const QString& description, int codeMoteur = 0)
        : std::runtime_error(description.toStdString()),
          m_nature(nature),
          m_codeMoteur(codeMoteur),
          m_description(description)
    {
    }
    // An error of the engine's that has no nature of its own here: its
    // extended result code and its text.
    DbError(int codeMoteur, const QString& description) : DbError(Nature::Autre, description, codeMoteur) {}

    Nature nature() const { return m_nature; }
    // SQLite's extended result code; 0 when the engine did not raise it.
    int codeMoteur() const { return m_codeMoteur; }
    // Its primary result code (SQLITE_BUSY for SQLITE_BUSY_SNAPSHOT); 0 when
    // the engine did not raise it.
    int codePrimaire() const { return m_codeMoteur & 0xFF; }
    const QString& description() const { return m_description; }

    // The number the error box shows: its nature's, else the engine's code;
    // 0 when it has neither.
    int numero() const { return m_nature != Nature::Autre ? int(m_nature) : m_codeMoteur; }
    // True when the error carries a number the user can be shown.
    bool aNumero() const { return numero() != 0; }

    // The same error, told with another text.
    DbError AvecTexte(const QString& texte) const { return DbError(m_nature, texte, m_codeMoteur); }

private:
    Nature m_nature;
    int m_codeMoteur;
    QString m_description;
};
