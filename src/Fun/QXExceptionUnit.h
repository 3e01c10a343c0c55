#pragma once
#include <exception>

class QObject;

// The application exception handler: the last stop of every exception that no window catches.
// Engine errors with one of the six known codes (native error 0) become their Chinese message;
// any other engine error gives the prompt "数据库操作错误" and then an error box with the codes
// and the engine's text. Two conversion errors are rewritten, the silent abort shows nothing,
// everything else shows its class name and message. It never raises.
void AppExceptionHandler(QObject *sender, const std::exception &e);

// Makes AppExceptionHandler the application's exception handler (the program's start-up
// calls it once the application object exists).
void InstallAppExceptionHandler();
