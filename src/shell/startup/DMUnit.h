#pragma once
#include <QObject>
#include <QString>

// The one database component of the program: every query reaches the tables through the
// database "ZIVavuRiroRizi" on the alias "ViroZoro".
struct TMainDatabase
{
    QString AliasName;
    QString DatabaseName;
    bool LoginPrompt = false;
    bool KeepConnection = false;
    bool Exclusive = false;
    bool HandleShared = false;

    bool Connected() const;
    // Opens the one connection on the alias when it is not open yet.
    void Open();
    void Close();
};

// The data module: created at start, lives until the program ends. It only prepares the
// connection; the main window connects it.
class TDM : public QObject
{
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    TMainDatabase MainDatabase;

    void DataModuleCreate();
    void DataModuleDestroy();
};

// The data module of the run, or nullptr before it is created.
extern TDM *DM;

// The help shown when the alias is missing: two paragraphs.
QString MissingAliasMessage();
