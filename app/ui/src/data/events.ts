import { listenEvent } from '../api/bridge';

// Subscribes and hands back a synchronous unsubscribe; a subscription still being set up when
// unsubscribed is dropped as soon as it is set up. A failed subscription simply brings no events.
export function onEvent<T>(event: string, handler: (payload: T) => void): () => void {
  const pending = listenEvent<T>(event, handler);
  return () => {
    pending.then(
      (off) => off(),
      () => {},
    );
  };
}
