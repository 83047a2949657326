// A program that saves "Valeur des monnaies" over and over, for the test
// that kills it at a random moment: each "Ok" stores one of two sets of
// rates and decimals in turn. It tells "pret" on its output after the first
// save, and writes "(" before each "Ok" and ")" after it. The settings file
// is the one of XDG_CONFIG_HOME, set by the test.
#include "calculator/dconfig.h"

#include <QApplication>
#include <QSlider>
#include <QTreeWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (long n = 0;; ++n) {
        const bool b = n % 2 != 0;
        CDConfig d;
        d.Initialise();
        for (int i = 0; i < CDConfig::NbTaux; ++i) {
            QTreeWidgetItem* ligne = d.m_Parites->topLevelItem(i);
            ligne->setText(0, QString::number(b ? 2 + i : 1 + i) + QStringLiteral(".5"));
            d.OnLvnEndlabeleditParites(ligne, 0);
        }
        d.m_Curseur->setValue(b ? 7 : 3);
        std::fputc('(', stdout);
        std::fflush(stdout);
        d.OnOK();
        std::fputs(n == 0 ? ")pret\n" : ")", stdout);
        std::fflush(stdout);
    }
}
