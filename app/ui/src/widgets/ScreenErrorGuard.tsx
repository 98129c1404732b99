import { Component, type ErrorInfo, type ReactNode } from 'react';
import { commandClient } from '../api/commandClient';
import { Button } from './Button';

interface Props {
  place: string;
  children: ReactNode;
}

// Keeps a failing screen (or the whole app) from taking the page down; the failure goes to the log.
export class ScreenErrorGuard extends Component<Props, { error: Error | null }> {
  state = { error: null as Error | null };

  static getDerivedStateFromError(error: unknown) {
    return { error: error instanceof Error ? error : new Error(String(error)) };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    const failure = error instanceof Error ? error : new Error(String(error));
    const stack = `${failure.stack ?? ''}\n${info.componentStack ?? ''}`;
    commandClient.uiError(this.props.place, failure.message, stack).catch(() => {});
  }

  render() {
    const { error } = this.state;
    if (!error) return this.props.children;
    return (
      <div className="error-notice" role="alert">
        <h2>This screen hit an error</h2>
        <p>
          Dovra is still running and nothing was sent to your broker. The details are in Dovra's
          log.
        </p>
        <pre>{error.message}</pre>
        <Button onClick={() => this.setState({ error: null })}>Try again</Button>
      </div>
    );
  }
}
