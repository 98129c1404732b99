import { Button } from './Button';
import { toast } from '../data/toasts';
import { errorText } from '../data/errors';

export function CopyField({ value }: { value: string }) {
  const copy = () =>
    navigator.clipboard.writeText(value).then(
      () => toast.success('Copied'),
      (failure) => toast.error(errorText(failure)),
    );
  return (
    <div className="copy-field">
      <code className="copy-field-value">{value}</code>
      <Button size="sm" onClick={copy}>
        Copy
      </Button>
    </div>
  );
}
