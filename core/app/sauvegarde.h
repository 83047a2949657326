#pragma once

#include "core/dialogue.h"

#include <QString>
#include <QVector>

class QTreeWidget;

// Backup and restore of the cellar file named by the setting "Base".

// Makes a dated copy "Save" + yyyyMMddHHmm + ".mdb" beside the file, then
// tells its path; a copy that fails is told in French, and the file is open
// again in every case where it can be.
void SauvegardeBase();

// Puts the copy source in place of the live file (the one open) and opens it
// again: the copy's schema is brought to the current one, and the program
// shows the restored cellar. False, after the error box (owned by
// proprietaire), when nothing was restored or the file could not be opened
// again. gardee, when given, receives the path of the saved copy that the
// replaced file was kept as.
bool RestaureBase(const QString& source, const QString& live, QWidget* proprietaire = nullptr,
                  QString* gardee = nullptr);

// The folder of the file named by "Base" (with its last "/"), "" when the
// name has no folder.
QString DossierBase();

// The restore dialog: the saved copies beside the file, one row each, cut
// into year, month, day, hour and minute from their names; a last column
// marks the copies a restore kept of the file it replaced, which otherwise
// look the same as a backup of their minute.
class CDRestauration : public CDialogue {
    Q_OBJECT
public:
    explicit CDRestauration(QWidget* parent = nullptr);

    enum { NbColonnes = 5, ColonneRemarque = NbColonnes };
    // The texts of the five cells of a copy's file name.
    static QVector<QString> Cellules(const QString& nomFichier);
    // What the last column says of a copy ("" for a backup).
    static QString Remarque(const QString& nomFichier);

    QTreeWidget* m_ListSauvegarde = nullptr;

public slots:
    void OnOK();
    void OnNMDblclkListsauvegarde();

protected:
    bool OnInitDialog() override;
};
