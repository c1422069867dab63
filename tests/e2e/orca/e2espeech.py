# A speech server for Orca that speaks into a file: each utterance becomes one line, its
# whitespace collapsed, appended to the file named by E2E_SPEECH_FILE. Orca finds this module
# because it puts its preferences folder on Python's path.
import os

from orca import speechserver


def _say(text):
    text = " ".join(str(text).split())
    if not text:
        return
    with open(os.environ["E2E_SPEECH_FILE"], "a", encoding="utf-8") as out:
        out.write(text + "\n")


class SpeechServer(speechserver.SpeechServer):
    _server = None

    @staticmethod
    def getFactoryName():
        return "file"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def shutdownActiveServers():
        pass

    def getInfo(self):
        return ["file", "file"]

    def getVoiceFamilies(self):
        return []

    def speak(self, text=None, acss=None, interrupt=True):
        if text:
            _say(text)

    def speakCharacter(self, character, acss=None):
        _say(character)

    def speakKeyEvent(self, event, acss=None):
        pass

    def sayAll(self, utteranceIterator, progressCallback):
        for context, acss in utteranceIterator:
            _say(context.utterance)

    def stop(self):
        pass

    def shutdown(self):
        pass

    def reset(self, text=None, acss=None):
        pass
