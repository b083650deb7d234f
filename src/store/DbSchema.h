#pragma once

#include "platform/LibFunction.h"

#include <QString>

namespace dm {

// Table definitions in Jet DDL, shared by the installation and the upgrades.
inline constexpr char kCreateKooltuo[] =
    "create table kooltuo (id autoincrement primary key, spc text(64) null, fname text(64) null, prnt number null, "
    "typ number null, fid number null, nm text(64) null, nu text(64) null)";
inline constexpr char kSettingColumns[] =
    "(SettingLanguage text(32) not null, SettingValume number null, SettingNewSMSStat text(16) null, "
    "SettingNewSMSMelody text(255) null, SettingNewCallStat text(32) null, SettingNewCallMelody text(255) null, "
    "SettingFaxApp memo null, DoubleByte number null, Version text(32) null, SettingOthers text (255) null, "
    "ConcatSMSRef number null)";
inline constexpr char kFolderColumns[] =
    "(folder_id counter primary key, folder_name text(64) not null, parent number)";

// Makes a new main database with every table and the one settings row. An existing file is
// left as it is (true); a failure leaves no file behind.
bool createMainDatabase(const QString& path, ErrInfo* error = nullptr);

}  // namespace dm
