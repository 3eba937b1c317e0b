// pictosort-decoder: the helper process that decodes pictures for the program (see pictures/decoder_helper.h).
// The program starts it with its end of a socket and the decoder module to open as its arguments.

#include "pictures/decoder_files.h"
#include "pictures/decoder_helper.h"

#include <QCoreApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3)
        return 1;
    char* end = nullptr;
    const long socket = std::strtol(argv[1], &end, 10);
    if (!end || *end || socket < 0)
        return 1;
    useDecoderModuleAt(argv[2]);
    // Qt finds its image plugins through the application, made before the helper gives up opening files.
    QCoreApplication app(argc, argv);
    return runDecoderHelper(int(socket));
}
