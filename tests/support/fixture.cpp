#include "support/fixture.h"

#include "platform/widgets/modal.h"

MessageRecorder::MessageRecorder() {
  SetMessageResponder([this](const Message& m) {
    messages.append(m);
    return answers_.isEmpty() ? MsgResult::Ok : answers_.takeFirst();
  });
}

MessageRecorder::~MessageRecorder() { SetMessageResponder({}); }

void MessageRecorder::answerNext(MsgResult r) { answers_.append(r); }

ModalScript::ModalScript(std::function<int(QDialog*)> f) { SetModalHandler(std::move(f)); }

ModalScript::~ModalScript() { SetModalHandler({}); }
