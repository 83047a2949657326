#pragma once

#include "core/dialogue.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Modification d'un Cru" (Mode::Cru) renames a growth, in the growth table
// and in the purchases that carry it. "Modification d'une Appellation"
// (Mode::Appellation) renames one appellation of a wine type.
class CDModifVAT : public CDialogue {
    Q_OBJECT
public:
    enum class Mode { Cru, Appellation };
    Q_ENUM(Mode)

    CDModifVAT(QWidget* parent, Mode mode);
    ~CDModifVAT() override;

    Mode m_Mode;
    QString m_Requete;
    QListWidget* m_ListeVAT = nullptr;         // 1225: the growths or the wine types
    QListWidget* m_ListeAppellation = nullptr; // 1230: the type's appellations (appellation)
    QLabel* m_Consigne = nullptr;              // 1231
    QLineEdit* m_Ancien = nullptr;             // 1226: the value replaced, shown only
    QLineEdit* m_Nouveau = nullptr;            // 1227: the new value
    QPushButton* m_BOk = nullptr;
    QPushButton* m_BAnnuler = nullptr;

    // Writes the change; false when nothing was written (the user was told).
    bool OnModifbase();

public slots:
    void OnLbnSelchangeListvat();
    void OnLbnSelchangeListappellation();
    void OnBnClickedOk();

protected:
    bool OnInitDialog() override;

private:
    bool modeCru() const { return m_Mode == Mode::Cru; }
    bool renommeCru(const QString& ancien, const QString& nouveau);
    bool renommeAppellation(const QString& type, const QString& ancien, const QString& nouveau);
};
