#pragma once

#include <QString>

// Diagnostic log for support: when "Trace" of section "Config" is 1, each run
// appends time-stamped lines to a numbered file of its own.

extern bool g_Trace;          // set once at start-up
extern int g_ProfondeurTrace; // nesting depth, only indents lines
extern QString g_CheminTrace; // the log file of this run

// Where the numbered log files go on this system: the user's data folder.
QString PrefixeTraceDefaut();

// Picks this run's file (prefix + three digits + ".Log") and writes the header.
void InitTrace(const QString& prefixe);

// printf-style (QString::asprintf rules: "%s" takes UTF-8 text); appends one
// line when the switch is on.
void EcritTrace(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The text of one line as EcritTrace writes it (without the line feed).
QString LigneTrace(const QString& message);
