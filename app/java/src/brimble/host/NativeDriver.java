package brimble.host;

/** Test-only entry points into the loaded library (implemented by the driver library). */
final class NativeDriver {
    private NativeDriver() {}

    static native void captureLog();

    static native String[] takeLog();

    static native void setWritablePath(String directory);

    static native void setSignInDelayMs(int milliseconds);

    static native void scriptSignIn(int status);

    static native void scriptScreen(int status);

    static native void waitForServices();

    static native boolean hasServices();

    static native boolean isAuthInProgress();

    static native boolean javaVmHandedOver();

    static native void sigin();

    static native void submitHighScore(String leaderboardId, long score);

    static native void showLeaderboard(String leaderboardId);

    static native long storedScore(String leaderboardId);

    static native void analyticsInit();

    static native void sendScreenView(byte[] screen);

    static native void sendEvent(byte[] category, byte[] action, byte[] label, long value);

    static native void startSession(byte[] text);

    static native void endSession(byte[] text);

    static native void sendUserTimings(long first, byte[] second, long third, byte[] fourth,
                                       byte[] fifth);

    static native void signInWithUser(byte[] first, byte[] second, byte[] third, long fourth);
}
