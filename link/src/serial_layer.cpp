// Which serial layer the operations use.
#include "serial_layer.h"

#include "posix_serial.h"

namespace linkra {
namespace {

SerialLayer* installed = nullptr;

SerialLayer& posixLayer()
{
    static PosixSerial layer;
    return layer;
}

} // namespace

SerialLayer& serialLayer()
{
    return installed ? *installed : posixLayer();
}

void setSerialLayer(SerialLayer* layer)
{
    installed = layer;
}

} // namespace linkra
