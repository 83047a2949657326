#pragma once

#include <QString>
#include <stdexcept>

// A database error as the rest of the program sees it: a number and a text.
// The numbers the program tests keep the values the cellar code has always
// used; every other error carries SQLite's extended result code and text.
struct DbError : std::runtime_error {
    enum : int {
        AucunNumero = 0,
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

    DbError(int numero, const QString& description)
        : std::runtime_error(description.toStdString()),
          m_numero(numero),
          m_description(description)
    {
    }

    int numero() const { return m_numero; }
    const QString& description() const { return m_description; }
    // True when the error carries a number the user can be shown.
    bool aNumero() const { return m_numero != AucunNumero; }

private:
    int m_numero;
    QString m_description;
};
