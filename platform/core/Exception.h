#pragma once
// The window library's error object: a French message the standard error box shows as it is.
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A picture whose data cannot be decoded or whose kind is unknown.
class EInvalidGraphic : public Exception {
    using Exception::Exception;
};
// A stream or file that cannot be read or written.
class EStreamError : public Exception {
    using Exception::Exception;
};
// A form file that does not fit the classes it names.
class EReadError : public Exception {
    using Exception::Exception;
};
// An operation that the object's current state does not allow.
class EInvalidOperation : public Exception {
    using Exception::Exception;
};
// A component that cannot be named, created or found.
class EComponentError : public Exception {
    using Exception::Exception;
};
// A form file naming a class that was never registered.
class EClassNotFound : public EReadError {
    using EReadError::EReadError;
};
// A registry value of the wrong type, or a refused read or write.
class ERegistryException : public Exception {
    using Exception::Exception;
};
