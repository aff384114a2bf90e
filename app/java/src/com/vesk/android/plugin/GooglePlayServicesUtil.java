package com.vesk.android.plugin;

import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;

/**
 * Test double of the host's Play Games class: the native methods the library exports, and
 * result methods that record what the library tells them and on which thread.
 */
public class GooglePlayServicesUtil {
    public static native void nativeOnActivityCreated(Object activity, Object savedInstanceState);

    public static native void nativeOnActivityResult(Object activity, int requestCode, int resultCode,
                                                     Object data);

    public static native void signIn();

    public static native void signOut();

    public static native void showAchievements();

    public static native void showLeaderboards();

    public native void setAuthResultCallback(String methodName);

    public final BlockingQueue<Boolean> results = new LinkedBlockingQueue<>();
    public final BlockingQueue<Thread> resultThreads = new LinkedBlockingQueue<>();

    public void onSignInResult(boolean signedIn) {
        resultThreads.add(Thread.currentThread());
        results.add(signedIn);
    }

    public void onSignInResultThatThrows(boolean signedIn) {
        results.add(signedIn);
        throw new IllegalStateException("the host failed while handling the result");
    }

    /** Set once a result method that waits has been called. */
    public final BlockingQueue<Boolean> waitingResults = new LinkedBlockingQueue<>();

    /** A host still busy with the result when the program exits. */
    public void onSignInResultThatWaits(boolean signedIn) throws InterruptedException {
        waitingResults.add(signedIn);
        Thread.sleep(600_000);
    }

    public void wrongSignature(int notABoolean) {
        results.add(false);
    }
}
